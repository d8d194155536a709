// SPDX-License-Identifier: GPL-3.0-or-later
// Call records read in the page against the native companion, on the same
// file: 1 million generated records (a month of calls, "start,duration"),
// plain and compressed. The page's time runs from the file chosen, on the
// page open, the pointer on the file input a moment before, to the summary,
// chart and heat map shown (its
// "lignomat-records" measure); the
// companion's is the wall time of `lignomat-cli records FILE`. Best of 3
// each. Goal: the page within 2× the companion.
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
const kRuns = 3;

function records() {
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const rows = ["start,duration"];
  const two = (n) => String(n).padStart(2, "0");
  for (let i = 0; i < kRecords; ++i) {
    const second = Math.floor(random() * 30 * 86400);
    const day = 1 + Math.floor(second / 86400);
    const time = `${two(Math.floor(second / 3600) % 24)}:${two(Math.floor(second / 60) % 60)}:${two(second % 60)}`;
    rows.push(`2026-11-${two(day)} ${time},${Math.floor(-180 * Math.log(1 - random()))}`);
  }
  return rows.join("\n") + "\n";
}

const folder = await mkdtemp(path.join(os.tmpdir(), "lignomat-banc-"));
const server = await serve();
const browser = await launch("fr-FR");
try {
  const text = records();
  const files = { "tickets.csv": Buffer.from(text), "tickets.csv.gz": gzipSync(text) };
  for (const [name, bytes] of Object.entries(files)) await writeFile(path.join(folder, name), bytes);
  for (const name of Object.keys(files)) {
    const file = path.join(folder, name);
    const native = [];
    let summary = "";
    for (let run = 0; run < kRuns; ++run) {
      const start = process.hrtime.bigint();
      summary = execFileSync(cli, ["records", file], { env: { ...process.env, TZ: "Europe/Paris" } }).toString();
      native.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    const page = [];
    for (let run = 0; run < kRuns; ++run) {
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
    console.log(`${name.padEnd(16)} ${(files[name].length / 1048576).toFixed(1).padStart(6)} Mio   ` +
                `lignomat-cli ${best(native).toFixed(0).padStart(6)} ms   page ${best(page).toFixed(0).padStart(6)} ms   ` +
                `page / lignomat-cli : ${(best(page) / best(native)).toFixed(2)} (but : 2 au plus)`);
  }
} finally {
  await browser.close();
  await server.close();
  await rm(folder, { recursive: true, force: true });
}
