// The page in Debian's headless chromium: it loads, the first tap lifts its
// cover, a tap on PLAY leads to the main menu, which is drawn (a screenshot
// that is not black), the game's window follows the page turned upright,
// and the preferences the game writes reach IndexedDB; a game controller
// through the browser's Gamepad API works the menu.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { serve, launchChromium, openGame, waitForEvent, plugPad, padButton, readPng, pictureStats } = require("./lib");

let server, browser;
before(async () => {
  server = await serve();
  browser = await launchChromium();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// The stored preferences file as IndexedDB holds it (IDBFS's store of /data).
function storedPrefs(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open("/data");
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
          const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/prefs.txt");
          get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
          get.onerror = () => resolve(null);
        };
      }),
  );
}

test("a tap on PLAY reaches the main menu, which is drawn", async () => {
  const size = { width: 844, height: 390 }; // a phone held sideways
  const { page, events, errors } = await openGame(browser.context, server.url, size);
  await page.waitForFunction(() => window.rrFirstFrameMs > 0, null, { timeout: 30000 });
  await waitForEvent(page, events, (e) => e.ev === "scene" && e.name === "Intro");
  // The first tap lifts the cover (and lets the sound play); the next is the intro's PLAY.
  await page.touchscreen.tap(size.width / 2, size.height * 0.8);
  await page.waitForSelector("#cover.lifted", { state: "attached" });
  await page.touchscreen.tap(size.width / 2, size.height / 2);
  const menu = await waitForEvent(page, events, (e) => e.ev === "scene" && e.name === "1_mainMenu");
  assert.ok(menu.t > 0);
  // A few frames of the menu, then its picture.
  await page.waitForTimeout(1000);
  const stats = pictureStats(readPng(await page.screenshot()));
  assert.ok(stats.brightShare > 0.3 && stats.colours > 40, "the menu is not drawn: " + JSON.stringify(stats));
  // The phone turned upright: the canvas, and so the game's window, follows.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    return c.width === 390 * devicePixelRatio && c.height === 844 * devicePixelRatio;
  }, null, { timeout: 5000 });
  // The intro erased the stored match: the file was written, and IndexedDB has it.
  assert.ok(events.some((e) => e.ev === "prefsErased"));
  let stored = null;
  for (let i = 0; i < 40 && stored === null; ++i) {
    stored = await storedPrefs(page);
    if (stored === null) await page.waitForTimeout(50);
  }
  assert.match(stored || "", /^ragdoll-ring preferences 1\n/);
  assert.deepEqual(errors, []);
});

test("a game controller through the browser's Gamepad API works the menu", async () => {
  const { page, events, errors } = await openGame(browser.context, server.url, { width: 1280, height: 720, gamepads: true });
  await page.waitForFunction(() => window.rrFirstFrameMs > 0, null, { timeout: 30000 });
  await page.mouse.click(640, 600); // the cover
  await page.waitForSelector("#cover.lifted", { state: "attached" });
  await page.mouse.click(640, 360); // the intro's PLAY
  await waitForEvent(page, events, (e) => e.ev === "scene" && e.name === "1_mainMenu");
  await plugPad(page);
  await page.waitForTimeout(2500); // the menu's panel comes in
  // The focus ring to the menu's PLAY, A, A on ONE PLAYER, then A on the
  // level panel's focused level (NORMAL on a fresh store).
  await padButton(page, 13);
  await padButton(page, 12);
  await padButton(page, 0);
  await page.waitForTimeout(500);
  await padButton(page, 0);
  await page.waitForTimeout(500);
  await padButton(page, 0);
  await waitForEvent(page, events, (e) => e.ev === "scene" && e.name === "LoadingScene", 15000);
  assert.deepEqual(errors, []);
  await page.close();
});
