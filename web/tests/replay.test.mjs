// SPDX-License-Identifier: GPL-3.0-or-later
// The same bytes as the native build: the batch cases of tools/gen_cases.py
// go through the page's own calculation path in the browser (the function
// its OK buttons call), and tables through the path of its table form; every
// answer is compared with lignomat-cli, with each decimal separator, the
// page's coming from the browser's language.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launch, open, serve } from "./browser.mjs";

const native = process.env.LIGNOMAT_NATIVE_CLI;
if (!native) throw new Error("LIGNOMAT_NATIVE_CLI : le lignomat-cli natif de référence (scripts/web.sh le donne)");
const generator = fileURLToPath(new URL("../../tools/gen_cases.py", import.meta.url));
const run = (command, args, input) => execFileSync(command, args, { input, encoding: "utf8", maxBuffer: 1 << 28 });

const tables = [
  { options: [], words: ["erlang", "1:30:0.5", "180", "loss", "0.001", "0.1", "1", "2", "5", "40"] },
  { options: ["--reached"], words: ["lines", "1:200:1", "loss", "0.01", "1", "99.99"] },
  { options: ["--retry=40"], words: ["erlang", "0.5:60:0.5", "loss", "0.5", "1", "5"] },
  { options: ["--sources=300", "--reached"], words: ["lines", "1:100:3", "loss", "1", "2"] },
  { options: ["--wait=20", "--holding=180", "--reached"], words: ["lines", "11:60:1", "loss", "5", "20", "80"] },
  { options: ["--wait=0"], words: ["erlang", "0.5:30:0.5", "loss", "1", "50"] },
  { options: ["--patience=90", "--holding=240", "--reached"], words: ["lines", "1:40:1", "loss", "1", "10"] },
  { options: [], words: ["erlang", "abc", "20000", "loss", "0"] },
];

let server;
before(async () => (server = await serve()));
after(() => server.close());

for (const [separator, language] of [[".", "en-US"], [",", "fr-FR"]]) {
  describe(`separator « ${separator} » (${language})`, () => {
    let browser, page;
    before(async () => {
      browser = await launch(language);
      page = await open(browser, server.url);
    });
    after(() => browser.close());

    test("the page reads the separator from the browser's language", async () => {
      assert.equal(await page.evaluate(() => window.lignomat.separator), separator);
    });

    test("every batch case gives the native answer", async () => {
      const cases = run("python3", [generator, `--separator=${separator}`, "--count=1500"]);
      const expected = run(native, [`--separator=${separator}`, "--batch"], cases).split("\n");
      const answered = await page.evaluate((text) => {
        return text.trimEnd().split("\n").map((line) => {
          const [mode, first, second] = line.split("\t");
          const { status, text: answer } = window.lignomat.calculate(mode, first, second);
          return [mode, first, second, status, answer].join("\t");
        });
      }, cases);
      assert.ok(answered.length > 7000, `${answered.length} cas seulement`);
      const differences = answered.filter((line, i) => line !== expected[i]);
      assert.deepEqual(differences.slice(0, 5), [], `${differences.length} cas différents sur ${answered.length}`);
    });

    test("the mode words are the core's: French twins answer alike, others are refused", async () => {
      const [french, english, unknown] = await page.evaluate(() => {
        const calculate = (mode) => window.lignomat.calculate(mode, "6", "1");
        let refused = null;
        try {
          calculate("divide");
        } catch (error) {
          refused = `${error.name}: ${error.message}`;
        }
        return [calculate("lignes"), calculate("lines"), refused];
      });
      assert.deepEqual(french, english);
      assert.deepEqual(english, { status: "ok", text: run(native, [`--separator=${separator}`, "lines", "6", "1"]).trimEnd() });
      assert.equal(unknown, "RangeError: mode inconnu : divide");
    });

    test("tables, with and without a model, give the native bytes", async () => {
      for (const { options, words } of tables) {
        const typed = words.map((word) => word.replace(".", separator));
        let expected;
        try {
          expected = run(native, [`--separator=${separator}`, ...options, "table", ...typed]);
        } catch (refused) {
          expected = refused.stderr.trimEnd().replaceAll("lignomat-cli : ", "");
        }
        // The model's options without their dashes, split by ";".
        const model = options.filter((o) => /^--(retry|sources|wait|holding|patience)=/.test(o)).map((o) => o.slice(2));
        const answer = await page.evaluate((w, reached) => window.lignomat.table(w, reached),
          [model.join(";"), ...typed], options.includes("--reached"));
        assert.equal(answer.text, expected, `table ${options.join(" ")} ${typed.join(" ")}`);
      }
    });
  });
}
