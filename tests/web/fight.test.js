// The web build under node: whole autoplay matches of both fight scenes,
// headless, end with the deciding fight and the match.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { spawnSync } = require("node:child_process");
const { buildDir, gameArgs } = require("./lib");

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
