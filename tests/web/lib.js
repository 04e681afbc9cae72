// What the web tests share: the build folder, the page's server, Debian's
// chromium driven over the DevTools protocol (playwright-core, which brings
// no browser of its own), and a PNG reader for the screenshots.
"use strict";
const assert = require("node:assert");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");

const root = path.resolve(__dirname, "..", "..");
const buildDir = path.resolve(process.env.RR_WEB_BUILD || path.join(root, "build-web"));

// The game under node: its options after the loader, run from the build
// folder (the loader finds ragdoll-ring.data there). Node 20's own fetch
// cannot read the .wasm from a file path: the loader's file reading is
// used instead.
function gameArgs(args) {
  return ["--no-experimental-fetch", path.join(buildDir, "ragdoll-ring.js"), ...args];
}

// packaging/web/serve.py on a free port; resolves to { url, stop() }.
function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(root, "packaging/web/serve.py"), buildDir, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    const timer = setTimeout(() => reject(new Error("the server did not start")), 10000);
    p.stdout.on("data", (d) => {
      out += d;
      const m = /at (http:\/\/\S+\/)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], stop: () => p.kill() });
      }
    });
    p.on("exit", (code) => reject(new Error("the server stopped (" + code + ")")));
  });
}

// Debian's chromium from PATH (RR_CHROMIUM names another), headless, with a
// new empty profile and none of its calls home; the sandbox is kept unless
// running as root, where chromium refuses to start with it.
async function launchChromium() {
  const { chromium } = require("playwright-core");
  let exe = process.env.RR_CHROMIUM;
  if (!exe) {
    try {
      exe = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
    } catch (e) {
      throw new Error("no chromium on PATH (./do test --web installs Debian's)");
    }
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rr-chromium-"));
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: exe,
    headless: true, // playwright passes --headless
    chromiumSandbox: !asRoot,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    viewport: { width: 1280, height: 720 },
    hasTouch: true,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the game with its --events lines collected as they come. With
// `gamepads`, the browser's Gamepad API answers from window.rrPads (headless
// chromium has none of its own): see plugPad and padButton.
async function openGame(context, url, { width, height, gamepads = false }) {
  const page = await context.newPage();
  await page.setViewportSize({ width, height });
  if (gamepads)
    await page.addInitScript(() => {
      window.rrPads = [null, null, null, null];
      navigator.getGamepads = () => window.rrPads;
    });
  const events = [];
  const errors = [];
  page.on("console", (m) => {
    const t = m.text();
    if (t.startsWith('{"ev"')) events.push(JSON.parse(t));
  });
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url + "?events=1");
  return { page, events, errors };
}

// Waits until an event line matches.
async function waitForEvent(page, events, match, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const e = events.find(match);
    if (e) return e;
    if (Date.now() > end) throw new Error("no such event within " + timeout + " ms; last: " + JSON.stringify(events.slice(-3)));
    await page.waitForTimeout(50);
  }
}

// A standard-mapped pad in slot 0, announced as the browser does.
function plugPad(page) {
  return page.evaluate(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0, touched: false }));
    const pad = { id: "Test pad", index: 0, connected: true, mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0], buttons };
    window.rrPads[0] = pad;
    const e = new Event("gamepadconnected");
    e.gamepad = pad;
    window.dispatchEvent(e);
  });
}

// Presses and releases button `b` of that pad (0 is A, 12 and 13 the d-pad's up and down).
async function padButton(page, b) {
  for (const down of [true, false]) {
    await page.evaluate(
      ([i, d]) => {
        const pad = window.rrPads[0];
        pad.buttons[i] = { pressed: d, value: d ? 1 : 0, touched: d };
        pad.timestamp += 1;
      },
      [b, down],
    );
    await page.waitForTimeout(250);
  }
}

// A PNG of 8-bit RGB or RGBA (what chromium writes) as { width, height, rgba }.
function readPng(buf) {
  assert.equal(buf.readUInt32BE(0), 0x89504e47, "not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString("latin1", at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8-bit PNGs only");
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels && body[12] === 0, "RGB or RGBA PNGs without interlace only");
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba };
}

// How much of a picture is drawn: the share of pixels brighter than near
// black, and how many distinct colours (in steps of 16) it has.
function pictureStats(png) {
  let bright = 0;
  const colours = new Set();
  for (let i = 0; i < png.rgba.length; i += 4) {
    const r = png.rgba[i], g = png.rgba[i + 1], b = png.rgba[i + 2];
    if (r + g + b > 90) ++bright;
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
  }
  return { brightShare: bright / (png.width * png.height), colours: colours.size };
}

module.exports = {
  root,
  buildDir,
  gameArgs,
  serve,
  launchChromium,
  openGame,
  waitForEvent,
  plugPad,
  padButton,
  readPng,
  pictureStats,
};
