// The web build under node: whole autoplay matches of both fight scenes,
// headless, end with the deciding fight and the match; and a fight's
// --events stream is the desktop program's, byte for byte.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { spawnSync } = require("node:child_process");
const { buildDir, gameArgs } = require("./lib");

const desktop = process.env.RR_DESKTOP_PROGRAM;

for (const scene of ["2_twoPlayer", "3_singlePlayer"]) {
  test(`a whole autoplay match of ${scene} ends with its fight and match lines`, () => {
    const r = spawnSync(
      process.execPath,
      gameArgs(["--headless", "--scene", scene, "--autoplay", "--until", "winner", "--seed", "5", "--events", "-"]),
      { cwd: buildDir, encoding: "utf8", timeout: 600000, maxBuffer: 256 << 20 },
    );
    assert.equal(r.status, 0, r.stderr);
    const events = r.stdout.trim().split("\n").map((l) => JSON.parse(l));
    const decided = events.filter((e) => e.ev === "fight" || e.ev === "match");
    const [fight, match] = decided.slice(-2);
    assert.equal(fight.ev, "fight");
    assert.equal(match.ev, "match");
    assert.equal(match.winner, fight.winner);
    assert.equal(Math.max(fight.score1, fight.score2), 5);
    assert.equal(match.fights, fight.fight + 1);
    assert.ok(events.some((e) => e.ev === "scene" && e.name === "WinnerScene"));
    assert.deepEqual(events[events.length - 1].ev, "exit");
  });
}

test("a 60 s autoplay fight gives the desktop program's event stream", { skip: !desktop && "no desktop program" }, () => {
  for (const [scene, seed] of [
    ["2_twoPlayer", "3"],
    ["3_singlePlayer", "11"],
  ]) {
    const args = ["--headless", "--scene", scene, "--autoplay", "--seconds", "60", "--seed", seed, "--events", "-"];
    const opts = { cwd: buildDir, encoding: "utf8", timeout: 300000, maxBuffer: 256 << 20 };
    const web = spawnSync(process.execPath, gameArgs(args), opts);
    const native = spawnSync(desktop, args, opts);
    assert.equal(web.status, native.status, web.stderr + native.stderr);
    const a = web.stdout.split("\n"), b = native.stdout.split("\n");
    const first = a.findIndex((line, i) => line !== b[i]);
    assert.ok(a.length > 500, "a short stream: " + a.length + " lines");
    assert.equal(first, -1, `${scene}: the streams part at line ${first + 1}:\n web: ${a[first]}\n desktop: ${b[first]}`);
    assert.equal(a.length, b.length);
  }
});
