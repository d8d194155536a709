// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the page after the typical road (120 calls of 180 s, then
// the lines at 1 %), for the README, in Debian's headless Chromium:
//   LIGNOMAT_SITE=build/web-site node web/snapshot.mjs docs/lignomat-web.png
import assert from "node:assert/strict";
import { fileUrl, launch, open, valueOf } from "./tests/browser.mjs";

const browser = await launch("fr-FR");
try {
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
  await window.screenshot({ path: process.argv[2] });
} finally {
  await browser.close();
}
