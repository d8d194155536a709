// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the page for the README, in Debian's headless Chromium:
// the window after the typical road (120 calls of 180 s, then the lines at
// 1 %), or the call records section after reading a month of generated
// calls (a working day's curve, quiet weekends) at a given width.
//   LIGNOMAT_SITE=build/web-site node web/snapshot.mjs docs/lignomat-web.png
//   LIGNOMAT_SITE=build/web-site node web/snapshot.mjs --records=1280 docs/lignomat-tickets-1280.png
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileUrl, launch, open, valueOf } from "./tests/browser.mjs";

async function windowPicture(browser, out) {
  const page = await open(browser, fileUrl(), { width: 800 });
  for (const [id, text] of [["EdAppels", "120"], ["EdDuree", "180"]]) {
    await page.click(`#${id}`);
    await page.keyboard.type(text);
  }
  await page.click("#BtnCalcErl");
  await page.click("#Btn2");
  await page.click("#TxtBlocking");
  await page.keyboard.type("1");
  await page.click("#Button1");
  assert.equal(await valueOf(page, "TxtLines"), "13");
  const window = await page.$("#Form1");
  await window.screenshot({ path: out });
}

// November 2026: calls through the working hours, peaks at 10:00 and
// 15:00, few at the weekend.
function month() {
  let seed = 11;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const rows = ["start,duration"];
  for (let day = 1; day <= 30; ++day) {
    const weekend = [0, 6].includes(new Date(Date.UTC(2026, 10, day)).getUTCDay());
    for (let minute = 7 * 60; minute < 20 * 60; ++minute) {
      const hour = minute / 60;
      const rate = (weekend ? 0.1 : 1) * (Math.exp(-((hour - 10) ** 2) / 2) + 0.8 * Math.exp(-((hour - 15) ** 2) / 3));
      for (let call = 0; call < 3; ++call) {
        if (random() > rate) continue;
        const time = `${String(Math.floor(minute / 60)).padStart(2, "0")}:${String(minute % 60).padStart(2, "0")}:00`;
        rows.push(`2026-11-${String(day).padStart(2, "0")} ${time},${Math.floor(-180 * Math.log(1 - random()))}`);
      }
    }
  }
  return rows.join("\n") + "\n";
}

async function recordsPicture(browser, out, width) {
  const folder = await mkdtemp(path.join(os.tmpdir(), "lignomat-photo-"));
  try {
    const file = path.join(folder, "novembre.csv");
    await writeFile(file, month());
    const page = await open(browser, fileUrl(), { width });
    await page.click("#records-loss");
    await page.keyboard.type("1");
    await (await page.$("#records-file")).uploadFile(file);
    await page.waitForSelector("#records-result:not([hidden])", { timeout: 60000 });
    const section = await page.$("#records");
    await section.screenshot({ path: out });
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

const browser = await launch("fr-FR");
try {
  const records = process.argv.find((arg) => arg.startsWith("--records="));
  const out = process.argv[process.argv.length - 1];
  if (records) await recordsPicture(browser, out, Number(records.slice(10)));
  else await windowPicture(browser, out);
} finally {
  await browser.close();
}
