// SPDX-License-Identifier: GPL-3.0-or-later
// The page's size, how soon it takes input, and how long one answer takes,
// in Debian's headless Chromium:
//   - bytes of index.html, lignomat.css, lignomat.js, lignomat-core.js and
//     lignomat-core.wasm (goal: under 250 KB);
//   - ready to type: from the start of navigation to the end of the page's
//     start-up, over 11 cold loads, served on 127.0.0.1 and from disk (goal:
//     median under 300 ms);
//   - one answer: the calculation a click on OK runs, averaged over many
//     calls, for the slowest cases of the window's ranges, and a whole
//     click on OK of the lines panel, curve included (goal: under 1 ms).
//
//   LIGNOMAT_SITE=build/web-site node web/bench/page_bench.mjs
import { stat } from "node:fs/promises";
import path from "node:path";
import { fileUrl, launch, serve, site } from "../tests/browser.mjs";

const files = ["index.html", "lignomat.css", "lignomat.js", "lignomat-core.js", "lignomat-core.wasm"];
const sizes = await Promise.all(files.map(async (name) => (await stat(path.join(site, name))).size));
files.forEach((name, i) => console.log(`${name.padEnd(20)} ${String(sizes[i]).padStart(7)} octets`));
console.log(`${"total".padEnd(20)} ${String(sizes.reduce((a, b) => a + b)).padStart(7)} octets`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve();
const browser = await launch("fr-FR");

// A cold load: a new tab with the cache off (nothing of the page nor of its
// compiled code kept) in the running browser; or, harsher, the first tab of
// a browser just started with an empty profile.
async function readyTime(url, freshBrowser) {
  const owner = freshBrowser ? await launch("fr-FR") : browser;
  const page = freshBrowser ? (await owner.pages())[0] : await owner.newPage();
  await page.setCacheEnabled(false);
  await page.goto(url);
  await page.waitForSelector("html[data-ready]");
  const time = await page.evaluate(() => performance.getEntriesByName("lignomat-ready")[0].startTime);
  await (freshBrowser ? owner.close() : page.close());
  return time;
}
for (const [where, url] of [["servie", server.url], ["depuis le disque", fileUrl()]]) {
  for (const freshBrowser of [false, true]) {
    const times = [];
    for (let i = 0; i < 11; ++i) times.push(await readyTime(url, freshBrowser));
    console.log(`prête (${where}, ${freshBrowser ? "navigateur tout juste lancé" : "nouvel onglet"}) : ` +
                `médiane ${median(times).toFixed(1)} ms, de ${Math.min(...times).toFixed(1)} à ` +
                `${Math.max(...times).toFixed(1)} ms sur 11 chargements à froid`);
  }
}

const page = await browser.newPage();
await page.goto(server.url);
await page.waitForSelector("html[data-ready]");
const answers = await page.evaluate(() => {
  const cases = [["lines", "180", "0,01"], ["erlang", "180", "0,01"], ["loss", "180", "180"], ["traffic", "5000", "999"]];
  return cases.map(([mode, first, second]) => {
    const calls = 2000;
    const start = performance.now();
    for (let i = 0; i < calls; ++i) window.lignomat.calculate(mode, first, second);
    const each = ((performance.now() - start) / calls) * 1000;
    return `${mode} ${first} ${second} → ${window.lignomat.calculate(mode, first, second).text} : ${each.toFixed(1)} µs`;
  });
});
answers.forEach((line) => console.log(`une réponse, ${line}`));
const click = await page.evaluate(() => {
  document.getElementById("Btn2").click();
  document.getElementById("TxtErlang").value = "180";
  document.getElementById("TxtBlocking").value = "0,01";
  const times = [];
  for (let i = 0; i < 51; ++i) {
    const start = performance.now();
    document.getElementById("Button1").click();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: times[25], answer: document.getElementById("TxtLines").value };
});
console.log(`un clic sur OK (180 erlang à 0,01 % → ${click.answer} lignes, courbe comprise) : médiane ${click.median.toFixed(2)} ms sur 51`);
await browser.close();
await server.close();
