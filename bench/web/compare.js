// The web build beside the desktop build, in one run: download sizes (raw
// and gzipped), the physics step (bench/physics_step on the desktop, in node
// and in headless chromium, in turns), whole autoplay matches (desktop and
// node), the page's first frame (beside the desktop window's), and memory
// (a fight's peak resident set: the desktop program, node, chromium's page).
// Run it under a display for the desktop's window, after ./do build and
// ./do web --bench; the test packages must be installed (tests/web/run.sh
// does that):
//
//   xvfb-run -a -s '-screen 0 1600x900x24' node bench/web/compare.js [ROUNDS]
//
// On a shared machine give the load with the figures: compare the ratios.
"use strict";
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const zlib = require("node:zlib");
const { spawnSync, spawn } = require("node:child_process");

process.env.NODE_PATH = path.join(__dirname, "..", "..", "tests", "web", "node_modules");
require("node:module").Module._initPaths();
const lib = require("../../tests/web/lib");

const root = lib.root;
const web = lib.buildDir;
const desktop = path.join(root, "build");
const rounds = Number(process.argv[2]) || 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (x, d = 1) => (x === undefined || Number.isNaN(x) ? "-" : x.toFixed(d));

function sizes() {
  const out = [];
  let raw = 0, gz = 0;
  for (const f of ["index.html", "ragdoll-ring.js", "ragdoll-ring.wasm", "ragdoll-ring.data", "icon.svg"]) {
    const b = fs.readFileSync(path.join(web, f));
    const g = zlib.gzipSync(b, { level: 9 }).length;
    raw += b.length;
    gz += g;
    out.push([f, b.length, g]);
  }
  out.push(["all", raw, gz]);
  return out;
}

// SandboxStep's and BareBulletStep's time from Google Benchmark's console
// table. Each is timed over many steps at once: a browser's clock, without
// cross-origin isolation, ticks in 100 us (SandboxOverBare times single steps).
function parseStep(text) {
  const time = (name) => {
    const m = new RegExp("^" + name + "\\s+([\\d.]+) us", "m").exec(text);
    return m ? Number(m[1]) : NaN;
  };
  return { ours: time("SandboxStep"), bare: time("BareBulletStep") };
}
const stepArgs = ["--benchmark_filter=^(SandboxStep|BareBulletStep)$", "--benchmark_min_time=2"];

function stepDesktop() {
  const r = spawnSync(path.join(desktop, "bench", "physics_step"), stepArgs, { encoding: "utf8" });
  return parseStep(r.stdout);
}
function stepNode() {
  const r = spawnSync(process.execPath, ["--no-experimental-fetch", "physics_step.js", ...stepArgs], {
    cwd: path.join(web, "bench"),
    encoding: "utf8",
  });
  return parseStep(r.stdout);
}
async function stepBrowser(browser, url) {
  const page = await browser.context.newPage();
  await page.goto(url + "bench/index.html?" + stepArgs.map(encodeURIComponent).join("&"));
  await page.waitForFunction(() => window.rrDone, null, { timeout: 120000 });
  const text = await page.evaluate(() => window.rrOut);
  await page.close();
  return parseStep(text);
}

// A whole autoplay match: game seconds per wall second, and the peak resident set.
function match(program, args, cwd) {
  const t0 = process.hrtime.bigint();
  const r = spawnSync("/usr/bin/time", ["-f", "%M", ...program, "--headless", "--scene", "2_twoPlayer", "--autoplay",
    "--until", "winner", "--events", "-", ...args], { cwd, encoding: "utf8", maxBuffer: 256 << 20 });
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  const lines = r.stdout.trim().split("\n");
  const game = JSON.parse(lines[lines.length - 1]).t;
  const kb = Number(r.stderr.trim().split("\n").pop());
  return { speed: game / wall, game, wall, peakMB: kb / 1024 };
}

// The desktop window's first frame, as the game logs it with --verbose
// ("first frame drawn N ms after the start-up began"), and its peak memory
// over 240 frames of a fight.
function desktopWindow() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "rr-bench-"));
  const r = spawnSync("/usr/bin/time", ["-f", "%M", path.join(desktop, "ragdoll-ring"), "--verbose", "--data-dir", data,
    "--scene", "2_twoPlayer", "--autoplay", "--frames", "240", "--ads", "none"], { encoding: "utf8" });
  fs.rmSync(data, { recursive: true, force: true });
  const m = /first frame drawn ([\d.]+) ms/.exec(r.stderr);
  return { firstMs: m ? Number(m[1]) : NaN, peakMB: Number(r.stderr.trim().split("\n").pop()) / 1024 };
}

// Chromium's renderer processes and their peak resident sets (MB).
async function rendererPeaks(browser) {
  const cdp = await browser.context.browser().newBrowserCDPSession();
  const info = await cdp.send("SystemInfo.getProcessInfo");
  const peaks = [];
  for (const p of info.processInfo.filter((q) => q.type === "renderer")) {
    try {
      const status = fs.readFileSync(`/proc/${p.id}/status`, "utf8");
      peaks.push(Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024);
    } catch (e) {
      // gone meanwhile
    }
  }
  return peaks;
}

// The page at 1280x720: from the start of its loading to the game's first
// frame; then 240 frames' worth of an autoplay fight, and its memory.
async function pageRun(browser, url) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.goto(url + "?scene=2_twoPlayer&autoplay=1");
  await page.waitForFunction(() => window.rrFirstFrameMs > 0, null, { timeout: 60000 });
  const firstMs = await page.evaluate(() => window.rrFirstFrameMs);
  await page.waitForTimeout(4000);
  const heapMB = await page.evaluate(() => window.Module.HEAPU8.length / 1048576);
  const peaks = await rendererPeaks(browser);
  await page.close();
  return { firstMs, heapMB, rendererPeakMB: Math.max(...peaks) };
}

(async () => {
  console.log(`load ${os.loadavg().map((x) => x.toFixed(1)).join(" ")} on ${os.cpus().length} cores; ${rounds} rounds`);
  console.log("\ndownload (bytes)          raw       gzip -9");
  for (const [f, raw, gz] of sizes()) console.log(`  ${f.padEnd(20)} ${String(raw).padStart(9)} ${String(gz).padStart(9)}`);

  const server = await lib.serve();
  const browser = await lib.launchChromium();
  const steps = { desktop: [], node: [], browser: [] };
  const matches = { desktop: [], node: [] };
  const pages = [], windows = [];
  for (let i = 0; i < rounds; ++i) {
    steps.desktop.push(stepDesktop());
    steps.node.push(stepNode());
    steps.browser.push(await stepBrowser(browser, server.url));
    const seed = String(i + 1);
    matches.desktop.push(match([path.join(desktop, "ragdoll-ring")], ["--seed", seed], root));
    matches.node.push(match([process.execPath, "--no-experimental-fetch", "ragdoll-ring.js"], ["--seed", seed], web));
    if (process.env.DISPLAY) windows.push(desktopWindow());
    pages.push(await pageRun(browser, server.url));
  }
  await browser.close();
  server.stop();

  const d = median(steps.desktop.map((s) => s.ours));
  console.log("\nphysics step, Sandbox (us, median)   ours   bare Bullet   ours / desktop");
  for (const k of ["desktop", "node", "browser"]) {
    const ours = median(steps[k].map((s) => s.ours)), bare = median(steps[k].map((s) => s.bare));
    console.log(`  ${k.padEnd(34)} ${fmt(ours)}   ${fmt(bare)}        ${fmt(ours / d, 2)}`);
  }
  console.log("\nwhole autoplay matches (2_twoPlayer, seeds 1..N): game s per wall s, peak resident MB");
  for (const k of ["desktop", "node"])
    console.log(`  ${k.padEnd(10)} ${fmt(median(matches[k].map((m) => m.speed)))}x   ${fmt(median(matches[k].map((m) => m.peakMB)))} MB`);
  console.log("\nfirst frame (ms, median) and a windowed fight's memory");
  if (windows.length)
    console.log(`  desktop window: ${fmt(median(windows.map((w) => w.firstMs)))} ms after start-up; peak ${fmt(median(windows.map((w) => w.peakMB)))} MB`);
  console.log(`  page (1280x720): ${fmt(median(pages.map((p) => p.firstMs)))} ms after navigation start; ` +
    `wasm heap ${fmt(median(pages.map((p) => p.heapMB)))} MB, renderer peak ${fmt(median(pages.map((p) => p.rendererPeakMB)))} MB`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
