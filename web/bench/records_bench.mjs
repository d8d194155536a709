// SPDX-License-Identifier: GPL-3.0-or-later
// Call records read in the page against the native companion, on the same
// file: 1 million generated records (a month of calls, "start,duration"),
// in the order a PBX writes them (by time), the same shuffled (every hour
// touched at random), and the first compressed. The page's time runs from
// the file chosen, on the page open, the pointer on the file input a
// moment before, to the summary, chart and heat map shown (its
// "lignomat-records" measure); the companion's is the wall time of
// `lignomat-cli records FILE`. The two run in turn, so that a machine
// slowed for a while slows both; best of 5 each. Goal: the page within 2×
// the companion.
//
//   LIGNOMAT_SITE=build/web-site node web/bench/records_bench.mjs build/release/cli/lignomat-cli
import { execFileSync } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { launch, open, serve } from "../tests/browser.mjs";

const cli = process.argv[2];
if (!cli) throw new Error("usage : records_bench.mjs LIGNOMAT-CLI");
const kRecords = 1_000_000;
const kRuns = 5;

// The rows, by time, and shuffled.
function records() {
  let seed = 7;
  const random = () => {  // mulberry32: successive draws independent enough that a sorted file is no pattern
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const two = (n) => String(n).padStart(2, "0");
  const calls = [];
  for (let i = 0; i < kRecords; ++i) {
    const second = Math.floor(random() * 30 * 86400);
    calls.push([second, Math.floor(-180 * Math.log(1 - random()))]);
  }
  const text = (list) => {
    const rows = list.map(([second, duration]) => {
      const time = `${two(Math.floor(second / 3600) % 24)}:${two(Math.floor(second / 60) % 60)}:${two(second % 60)}`;
      return `2026-11-${two(1 + Math.floor(second / 86400))} ${time},${duration}`;
    });
    return ["start,duration", ...rows].join("\n") + "\n";
  };
  return { byTime: text([...calls].sort((a, b) => a[0] - b[0])), shuffled: text(calls) };
}

const folder = await mkdtemp(path.join(os.tmpdir(), "lignomat-banc-"));
const server = await serve();
const browser = await launch("fr-FR");
try {
  const { byTime, shuffled } = records();
  const files = {
    "tickets.csv": Buffer.from(byTime),
    "tickets.csv.gz": gzipSync(byTime),
    "tickets-melanges.csv": Buffer.from(shuffled),
  };
  for (const [name, bytes] of Object.entries(files)) await writeFile(path.join(folder, name), bytes);
  for (const name of Object.keys(files)) {
    const file = path.join(folder, name);
    const native = [];
    const page = [];
    for (let run = 0; run < kRuns; ++run) {
      const start = process.hrtime.bigint();
      const summary = execFileSync(cli, ["records", file], { env: { ...process.env, TZ: "Europe/Paris" } }).toString();
      native.push(Number(process.hrtime.bigint() - start) / 1e6);
      const tab = await open(browser, server.url);
      await tab.hover("#records-file");  // the pointer on its way to the file input, as a user's
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await (await tab.$("#records-file")).uploadFile(file);
      await tab.waitForFunction(() => performance.getEntriesByName("lignomat-records").length > 0, { timeout: 300000 });
      page.push(await tab.evaluate(() => performance.getEntriesByName("lignomat-records")[0].duration));
      const shown = await tab.$eval("#records-summary", (element) => element.textContent);
      if (shown.replaceAll(",", ".") !== summary.replaceAll(",", "."))
        throw new Error(`la page ne donne pas le résumé de lignomat-cli :\n${shown}\n${summary}`);
      await tab.close();
    }
    const best = (times) => Math.min(...times);
    console.log(`${name.padEnd(22)} ${(files[name].length / 1048576).toFixed(1).padStart(6)} Mio   ` +
                `lignomat-cli ${best(native).toFixed(0).padStart(6)} ms   page ${best(page).toFixed(0).padStart(6)} ms   ` +
                `page / lignomat-cli : ${(best(page) / best(native)).toFixed(2)} (but : 2 au plus)`);
  }
} finally {
  await browser.close();
  await server.close();
  await rm(folder, { recursive: true, force: true });
}
