// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's two calculators, the dimensioning tables, the
// loss curve and the traffic measured on call records, over the
// calculations compiled to WebAssembly (lignomat-core, and lignomat-records
// in a worker). Nothing leaves the page.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);

  // The decimal separator of the browser's languages (the first that Intl
  // knows), for reading, writing and the keystroke filter alike; "." where
  // it is not one UTF-16 code unit.
  function browserSeparator() {
    const part = new Intl.NumberFormat(navigator.languages).formatToParts(1.5).find((p) => p.type === "decimal");
    return part && part.value.length === 1 ? part.value : ".";
  }

  // The calculations, through the core's C interface: texts go in and come
  // back as UTF-16 code units.
  function coreCalls(core, separator) {
    const code = separator.charCodeAt(0);
    const put = (text) => {
      const at = core._lignomat_input(text.length) / 2;
      const heap = core.HEAPU16;
      for (let i = 0; i < text.length; ++i) heap[at + i] = text.charCodeAt(i);
    };
    const take = () => {
      const at = core._lignomat_output() / 2;
      const units = core.HEAPU16.subarray(at, at + core._lignomat_output_length());
      let text = "";
      for (let i = 0; i < units.length; i += 8192) text += String.fromCharCode(...units.subarray(i, i + 8192));
      return text;
    };
    core._lignomat_statuses();
    const statuses = take().split(",");  // the core's words, in the order of its results
    core._lignomat_calculators();
    // Each mode's fields, read and written, as the core names them.
    const calculators = Object.fromEntries(
      take().trimEnd().split("\n").map((line) => {
        const [mode, first, second, result] = line.split(" ");
        return [mode, { fields: [first, second], result }];
      }),
    );
    return {
      separator,
      calculators,
      // A calculator of the window: mode traffic (calls, duration), lines
      // (traffic, loss), loss (traffic, lines) or erlang (lines, loss), as
      // the core names them.
      calculate(mode, first, second) {
        put(`${mode}\n${first}${second}`);
        const result = core._lignomat_calculate(first.length, code);
        if (result < 0) throw new RangeError(`mode inconnu : ${mode}`);
        return { status: statuses[result], text: take() };
      },
      filter(text, wholeNumbers) {
        put(text);
        core._lignomat_filter(wholeNumbers ? 1 : 0, code);
        return take();
      },
      number(text) {
        put(text);
        return core._lignomat_number(code);
      },
      // A table as lignomat-cli writes it: words are the model's options
      // ("wait=20;holding=180"), the kind, the rows, "loss" and the targets.
      table(words, reached) {
        put(words.join("\n"));
        const status = statuses[core._lignomat_table(reached ? 1 : 0, code)];
        return { status, text: take() };
      },
      // A plan as lignomat-cli writes it: words are the plan's word
      // (bandwidth, overflow, daily), its options and its values.
      plan(words) {
        put(words.join("\n"));
        const status = statuses[core._lignomat_plan(code)];
        return { status, text: take() };
      },
      // One case under a model, as lignomat-cli answers it.
      modelCase(options, mode, first, second) {
        put([options, mode, first, second].join("\n"));
        const status = statuses[core._lignomat_model_case(code)];
        return { status, text: take() };
      },
    };
  }

  // The modal message: "Informations" for a refusal, the application's
  // title and the error icon for a failure. OK has the focus; Enter, Space
  // and Escape close it; the focus goes back where it was.
  function showMessage(text, failure) {
    const dialog = $("message");
    const back = document.activeElement;
    $("message-title").textContent = failure ? "Lignomat" : "Informations";
    $("message-text").textContent = text;
    dialog.classList.toggle("error", failure);
    dialog.querySelector(".message-icon text").textContent = failure ? "×" : "i";
    dialog.addEventListener("close", () => back && back.focus(), { once: true });
    dialog.showModal();
    $("message-ok").focus();
  }

  function showAnswer(answer, write) {
    if (answer.status === "ok") write(answer.text);
    else showMessage(answer.text, answer.status === "error");
    return answer.status === "ok";
  }

  // The keystroke filter at each key release: the caret goes back to where
  // the selection or the caret started, nothing selected.
  function bindFilter(calls, field) {
    field.addEventListener("keyup", () => {
      const saved = field.selectionStart;
      const filtered = calls.filter(field.value, field.hasAttribute("data-whole-numbers"));
      if (filtered !== field.value) field.value = filtered;
      const caret = Math.min(saved, field.value.length);
      field.setSelectionRange(caret, caret);
    });
  }

  // Each button of the bar shows its panel and hides the other.
  function bindPanels() {
    const panels = { btn1: "Pan2", Btn2: "Pan1" };
    for (const pressed of Object.keys(panels)) {
      $(pressed).addEventListener("click", () => {
        for (const [button, panel] of Object.entries(panels)) {
          $(panel).hidden = button !== pressed;
          $(button).setAttribute("aria-expanded", String(button === pressed));
        }
      });
    }
  }

  // The field that holds each quantity the core's calculators read or write
  // (the traffic: the lines panel's, where the traffic panel's result is
  // copied too).
  const fieldOf = {
    calls: "EdAppels",
    duration: "EdDuree",
    traffic: "TxtErlang",
    loss: "TxtBlocking",
    lines: "TxtLines",
  };

  // The lines panel: the checked radio button chooses what is computed; the
  // lines are computed when neither of the other two is checked.
  const linesCalculations = [
    { radio: "radioErlang", mode: "erlang" },
    { radio: "radioBlocking", mode: "loss" },
    { radio: null, mode: "lines" },
  ];

  function bindCalculators(calls) {
    $("BtnCalcErl").addEventListener("click", () => {
      const [first, second] = calls.calculators.traffic.fields.map((field) => $(fieldOf[field]).value);
      const answer = calls.calculate("traffic", first, second);
      showAnswer(answer, (text) => {
        $("EdErlang").value = text;
        $("TxtErlang").value = text;
      });
    });
    $("Button1").addEventListener("click", () => {
      const { mode } = linesCalculations.find((c) => c.radio === null || $(c.radio).checked);
      const { fields, result } = calls.calculators[mode];
      const [first, second] = fields.map((field) => $(fieldOf[field]).value);
      const answer = calls.calculate(mode, first, second);
      if (showAnswer(answer, (text) => ($(fieldOf[result]).value = text))) drawCurve(calls);
    });
    for (const field of document.querySelectorAll(".field")) bindFilter(calls, field);
    const redraw = () => {
      $("curve-wait-entry").hidden = document.querySelector('input[name="curve-model"]:checked').value !== "wait";
      if (!$("curve").hidden) drawCurve(calls);
    };
    for (const input of document.querySelectorAll('input[name="curve-model"], #curve-wait, #curve-holding'))
      input.addEventListener("change", redraw);
  }

  // The loss curve of the answered traffic, from 1 line to past the answer,
  // on a logarithmic scale, with the target drawn and the answer marked; or,
  // when asked, the share of calls that wait longer than T (Erlang C, none
  // while the lines are not more than the erlang). A picture only: its
  // points are the Erlang B recursion in double, and the caption's value is
  // the core's own answer.
  function drawCurve(calls) {
    const traffic = calls.number($("TxtErlang").value);
    const lines = calls.number($("TxtLines").value);
    const target = calls.number($("TxtBlocking").value);
    const figure = $("curve");
    figure.hidden = !(traffic > 0 && Number.isInteger(lines) && lines >= 1);
    if (figure.hidden) return;
    const waiting = document.querySelector('input[name="curve-model"]:checked').value === "wait";
    const wait = calls.number($("curve-wait").value);
    const holding = calls.number($("curve-holding").value);
    const last = Math.max(Math.min(Math.ceil(lines * 1.6) + 2, 400), 4);
    const points = [];
    for (let n = 1, inverse = 1; n <= last; ++n) {
      inverse = 1 + (n / traffic) * inverse;
      const waitingLonger = n > traffic ? (n / ((n - traffic) * inverse + traffic)) * Math.exp(-(n - traffic) * wait / holding) : 1;
      points.push([n, 100 * (waiting ? waitingLonger : 1 / inverse)]);
    }
    const lowest = Math.min(...points.map((p) => p[1]).filter((v) => v > 0), target > 0 ? target : 100);
    const decades = Math.min(Math.max(Math.ceil(-Math.log10(lowest)) + 2, 2), 12);
    drawPlot(points, { last, decades, lines, target: waiting ? 0 : target });
    $("curve-caption").textContent = waiting ? waitingCaption(calls, lines) : lossCaption(calls, lines, target);
  }

  function lossCaption(calls, lines, target) {
    const loss = calls.calculate("loss", $("TxtErlang").value, $("TxtLines").value);
    return `Perte d'Erlang B selon le nombre de lignes pour ${$("TxtErlang").value} erlang` +
      (target > 0 ? ` ; objectif ${$("TxtBlocking").value} %` : "") +
      (loss.status === "ok" ? ` ; ${lines} lignes : ${loss.text} %` : "");
  }

  function waitingCaption(calls, lines) {
    const [wait, holding] = [$("curve-wait").value.trim(), $("curve-holding").value.trim()];
    const share = calls.modelCase(`wait=${wait};holding=${holding}`, "loss", $("TxtErlang").value, $("TxtLines").value);
    return `Part des appels qui attendent plus de ${wait} s (appels de ${holding} s) selon le nombre de lignes pour ` +
      `${$("TxtErlang").value} erlang ; ${lines} lignes : ` +
      (share.status === "ok" ? `${share.text} %` : share.text.replaceAll("\n", " ; "));
  }

  function svg(parent, name, attributes, text) {
    const element = document.createElementNS("http://www.w3.org/2000/svg", name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.appendChild(element);
    return element;
  }

  function drawPlot(points, { last, decades, lines, target }) {
    const plot = $("curve-plot");
    plot.replaceChildren();
    const box = { left: 44, top: 10, right: 350, bottom: 190 };
    const x = (n) => box.left + ((n - 1) / Math.max(last - 1, 1)) * (box.right - box.left);
    const y = (percent) => {
      const clamped = Math.max(percent, 10 ** (2 - decades));
      return box.top + ((2 - Math.log10(clamped)) / decades) * (box.bottom - box.top);
    };
    const step = Math.ceil(decades / 6);
    for (let d = 0; d <= decades; d += step) {
      const value = 10 ** (2 - d);
      svg(plot, "line", { x1: box.left, x2: box.right, y1: y(value), y2: y(value), stroke: "#ddd" });
      const label = value >= 1 ? String(value) : `1e${2 - d}`;
      svg(plot, "text", { x: box.left - 4, y: y(value) + 4, "text-anchor": "end", "font-size": 10 }, label);
    }
    svg(plot, "text", { x: 4, y: 8, "font-size": 10 }, "%");
    svg(plot, "text", { x: box.right, y: box.bottom + 24, "text-anchor": "end", "font-size": 10 }, `${last} lignes`);
    svg(plot, "text", { x: box.left, y: box.bottom + 24, "font-size": 10 }, "1");
    svg(plot, "rect", { x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top,
                        fill: "none", stroke: "#808080" });
    if (target > 0) {
      svg(plot, "line", { x1: box.left, x2: box.right, y1: y(target), y2: y(target), stroke: "#c81e1e",
                          "stroke-dasharray": "4 3", "data-role": "target" });
    }
    const path = points.map(([n, v], i) => `${i ? "L" : "M"}${x(n).toFixed(1)} ${y(v).toFixed(1)}`).join(" ");
    svg(plot, "path", { d: path, fill: "none", stroke: "#000080", "stroke-width": 1.5, "data-role": "loss" });
    svg(plot, "circle", { cx: x(lines), cy: y(points[lines - 1][1]), r: 4, fill: "#c81e1e", "data-role": "answer" });
  }

  // --- The tables ---------------------------------------------------------

  // The model's options as the core reads them ("wait=20;holding=180"),
  // from the model fieldset of a form ("table" or "records").
  function modelOption(form) {
    const chosen = document.querySelector(`input[name="${form}-model"]:checked`);
    const model = chosen.value;
    const value = (id) => $(id).value.trim();
    let option = model === "" ? "" : `${model}=${value(`${form}-${model}`)}`;
    // The holding time, when given, goes with the models that take it.
    if (chosen.hasAttribute("data-holding") && value(`${form}-holding`) !== "")
      option += `;holding=${value(`${form}-holding`)}`;
    return option;
  }

  // Each model shows the entries of its own options.
  function bindModelEntries(form) {
    const radios = [...document.querySelectorAll(`input[name="${form}-model"]`)];
    for (const radio of radios) {
      radio.addEventListener("change", () => {
        for (const other of radios.filter((other) => other.value !== ""))
          $(`${form}-${other.value}-entry`).hidden = other !== radio;
        $(`${form}-holding-entry`).hidden = !radio.hasAttribute("data-holding");
      });
    }
  }

  function tableWords() {
    const kind = document.querySelector('input[name="table-kind"]:checked').value;
    const split = (id) => $(id).value.trim().split(/\s+/).filter((w) => w !== "");
    return [modelOption("table"), kind, ...split("table-rows"), "loss", ...split("table-losses")];
  }

  function bindTables(calls) {
    const rowExamples = { erlang: "1:30:1", lines: "10:200:10" };
    const refreshKind = () => {
      const kind = document.querySelector('input[name="table-kind"]:checked').value;
      $("table-rows-label").textContent = kind === "erlang" ? "Trafics en erlang" : "Nombres de lignes";
      document.querySelector('[data-example="rows"]').textContent = rowExamples[kind];
    };
    document.querySelector('[data-example="losses"]').textContent = `0${calls.separator}1 1 2 5`;
    for (const radio of document.querySelectorAll('input[name="table-kind"]')) radio.addEventListener("change", refreshKind);
    bindModelEntries("table");
    refreshKind();
    let shown = null;
    $("table-form").addEventListener("submit", (event) => {
      event.preventDefault();
      const answer = calls.table(tableWords(), $("table-reached").checked);
      showTable(answer, calls.separator);
      shown = answer.status === "ok" ? answer.text : null;
    });
    $("table-download").addEventListener("click", () => shown && download(csvOf(shown, calls.separator), "lignomat-table.csv"));
  }

  // A table answer in the section of `prefix` ("table", "bandwidth"): its
  // problems listed, or its rows.
  function showTable(answer, separator, prefix = "table") {
    const problems = $(`${prefix}-problems`);
    problems.replaceChildren();
    $(`${prefix}-result`).hidden = answer.status !== "ok";
    if (answer.status !== "ok") {
      const list = document.createElement("ul");
      for (const message of answer.text.split("\n")) list.appendChild(document.createElement("li")).textContent = message;
      problems.appendChild(list);
      return;
    }
    const [header, ...rows] = answer.text.trimEnd().split("\n").map((line) => line.split("\t"));
    const head = $(`${prefix}-output`).tHead;
    const body = $(`${prefix}-output`).tBodies[0];
    head.replaceChildren();
    const headRow = head.insertRow();
    for (const title of header) headRow.appendChild(document.createElement("th")).textContent = title;
    const fragment = document.createDocumentFragment();
    for (const cells of rows) {
      const row = document.createElement("tr");
      row.appendChild(document.createElement("th")).textContent = cells[0];
      row.firstChild.scope = "row";
      for (let i = 1; i < cells.length; ++i) row.appendChild(document.createElement("td")).textContent = cells[i];
      fragment.appendChild(row);
    }
    body.replaceChildren(fragment);
    for (const th of headRow.cells) th.scope = "col";
    $(`${prefix}-caption`).textContent = `${rows.length} lignes de ${header.length - 1} colonnes (séparateur décimal « ${separator} »)`;
  }

  // The bandwidth's words as lignomat-cli takes them after "bandwidth".
  function bandwidthWords() {
    const value = (id) => $(id).value.trim();
    const words = [`--link=${value("bandwidth-link")}`];
    if (value("bandwidth-codec") !== "") words.push(`--codec=${value("bandwidth-codec")}`);
    if (value("bandwidth-ptime") !== "") words.push(`--ptime=${value("bandwidth-ptime")}`);
    if (value("bandwidth-opus") !== "") words.push(`--opus=${value("bandwidth-opus")}`);
    for (const flag of ["crtp", "srtp"]) if ($(`bandwidth-${flag}`).checked) words.push(`--${flag}`);
    return [...words, value("bandwidth-calls")];
  }

  function bindBandwidth(calls) {
    $("bandwidth-form").addEventListener("submit", (event) => {
      event.preventDefault();
      showTable(calls.plan(["bandwidth", ...bandwidthWords()]), calls.separator, "bandwidth");
    });
  }

  // A plan's report in the section of `prefix`: its problems listed, or
  // its lines.
  function showReport(answer, prefix) {
    const problems = $(`${prefix}-problems`);
    problems.replaceChildren();
    $(`${prefix}-result`).hidden = answer.status !== "ok";
    if (answer.status === "ok") {
      $(`${prefix}-result`).textContent = answer.text;
      return;
    }
    const list = document.createElement("ul");
    for (const message of answer.text.split("\n")) list.appendChild(document.createElement("li")).textContent = message;
    problems.appendChild(list);
  }

  // The plans whose words come from a form's entries.
  function bindPlans(calls) {
    const value = (id) => $(id).value.trim();
    const option = (name, id) => (value(id) === "" ? [] : [`--${name}=${value(id)}`]);
    $("overflow-form").addEventListener("submit", (event) => {
      event.preventDefault();
      const groups = value("overflow-groups").split(/\s+/).filter((word) => word !== "");
      showReport(calls.plan(["overflow", ...option("loss", "overflow-loss"), "--", ...groups]), "overflow");
    });
    $("daily-form").addEventListener("submit", (event) => {
      event.preventDefault();
      const day = value("daily-minutes") !== "" ? [value("daily-minutes")] : [value("daily-calls"), value("daily-duration")];
      const words = ["daily", ...option("busy-hour-share", "daily-share"), ...option("loss", "daily-loss"), "--"];
      showReport(calls.plan([...words, ...day.filter((word) => word !== "")]), "daily");
    });
  }

  // CSV of a table: ";" between fields where the decimal separator is ",",
  // else ","; UTF-8 with a byte-order mark, CR LF line ends, as spreadsheets
  // read it.
  function csvOf(tsv, separator) {
    const delimiter = separator === "," ? ";" : ",";
    const quote = (field) =>
      field.includes(delimiter) || /["\r\n]/.test(field) ? `"${field.replaceAll('"', '""')}"` : field;
    const lines = tsv.trimEnd().split("\n").map((line) => line.split("\t").map(quote).join(delimiter));
    return "\uFEFF" + lines.join("\r\n") + "\r\n";
  }

  function download(text, name) {
    const link = document.createElement("a");
    const type = name.endsWith(".csv") ? "text/csv" : "text/tab-separated-values";
    link.href = URL.createObjectURL(new Blob([text], { type: `${type};charset=utf-8` }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // --- Call records -------------------------------------------------------

  // The records reader runs in a worker (lignomat-records-worker.js, or
  // the copy the one-file page carries with its WebAssembly, after the rest
  // of the page), one per reading, started ahead (when the pointer, the
  // focus or a file first comes to the section, and after each reading) so
  // that a reading finds its code compiled: stopping a reading ends its
  // worker. A page whose records are never read starts none.
  function recordsWorkers() {
    const parsed = new Promise((resolve) =>
      document.readyState === "loading" ? document.addEventListener("DOMContentLoaded", resolve, { once: true }) : resolve());
    let code = null;
    const start = async () => {
      await parsed;
      let worker;
      let wasm = null;
      if (document.getElementById("lignomat-records-worker")) {
        code = code || Promise.all([unpacked("lignomat-records-worker"), unpacked("lignomat-records-wasm")]);
        const [script, binary] = await code;
        const source = URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
        worker = new Worker(source);
        URL.revokeObjectURL(source);
        wasm = binary.slice(0);
      } else {
        worker = new Worker("lignomat-records-worker.js");
      }
      worker.postMessage({ wasm });
      return worker;
    };
    let next = null;
    const ahead = () => setTimeout(() => {
      next = next || start();
      next.catch(() => {});  // said when a reading takes it
    }, 0);
    for (const type of ["pointerenter", "focusin", "dragenter"]) $("records").addEventListener(type, ahead, { once: true });
    return async () => {
      const worker = next || start();
      next = null;
      ahead();
      return worker;
    };
  }

  // The words of a reading, as the companion's options: each option field
  // (class "option", named records-OPTION) that is filled, a word per line
  // (several --where), each box ticked alone, then "--" and the files' names.
  function recordsWords(files) {
    const words = [];
    for (const field of document.querySelectorAll("#records-form .option")) {
      const name = field.id.slice("records-".length);
      if (field.type === "checkbox") {
        if (field.checked) words.push(`--${name}`);
        continue;
      }
      for (const line of field.value.split("\n").map((text) => text.trim()))
        if (line !== "") words.push(`--${name}=${line}`);
    }
    return [browserZone(), modelOption("records"), ...words, "--", ...files.map((file) => file.name)];
  }

  function browserZone() {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  }

  const kPiecesAhead = 4;
  const mebibytes = (bytes) => `${(bytes / 1048576).toFixed(1)} Mio`;

  // The records' loss model: the tables' fieldset, its names made its own.
  function cloneModelFieldset() {
    const copy = document.querySelector("#table-form fieldset.model").cloneNode(true);
    for (const element of copy.querySelectorAll("[id]")) element.id = element.id.replace(/^table-/, "records-");
    for (const label of copy.querySelectorAll("label[for]")) label.htmlFor = label.htmlFor.replace(/^table-/, "records-");
    for (const radio of copy.querySelectorAll("input[type=radio]")) radio.name = "records-model";
    copy.querySelector("legend").textContent = "Modèle de perte, pour les lignes nécessaires";
    $("records-model-place").replaceWith(copy);
    bindModelEntries("records");
  }

  function bindRecords(calls) {
    cloneModelFieldset();
    $("records-browser-zone").textContent = browserZone();

    const nextWorker = recordsWorkers();
    let reading = null;
    let shown = null;
    const stop = (status) => {
      const ended = reading;
      reading = null;
      if (ended) {
        ended.worker.terminate();
        ended.wake();  // its pieces no longer sent
      }
      $("records").removeAttribute("aria-busy");
      $("records-stop").hidden = true;
      $("records-progress-line").hidden = true;
      $("records-status").textContent = status;
    };
    const read = async () => {
      const files = [...$("records-file").files];
      if (files.length === 0) return void showRecordsProblems(["Choisissez d'abord un fichier de tickets d'appels."]);
      const total = files.reduce((sum, file) => sum + file.size, 0);
      let worker;
      try {
        worker = await nextWorker();
      } catch (failure) {
        return void showRecords({ failure: `le lecteur de tickets n'a pas pu démarrer : ${failure.message || failure}` });
      }
      stop("");
      reading = { worker, taken: () => {}, wake: () => {} };
      performance.mark("lignomat-records-start");
      $("records").setAttribute("aria-busy", "true");
      $("records-stop").hidden = false;
      $("records-progress-line").hidden = false;
      $("records-progress").value = 0;
      $("records-progress-text").textContent = `0 sur ${mebibytes(total)}`;
      $("records-status").textContent = `Lecture de ${files.map((file) => file.name).join(", ")}…`;
      const current = reading;
      let bytesRead = 0;
      const end = (data) => {
        stop(data.status === "answered" ? "Lecture terminée." : "");
        shown = showRecords(data, calls.separator);
      };
      worker.onmessage = ({ data }) => {
        if (data.taken === undefined) {
          end(data);
          performance.measure("lignomat-records", "lignomat-records-start");
          return;
        }
        bytesRead += data.taken;
        current.taken();
        $("records-progress").value = total > 0 ? bytesRead / total : 1;
        $("records-progress-text").textContent = `${mebibytes(bytesRead)} sur ${mebibytes(total)}`;
      };
      worker.onerror = (event) => {
        event.preventDefault();
        end({ failure: event.message || "le lecteur de tickets s'est arrêté" });
      };
      worker.postMessage({ words: recordsWords(files), separator: calls.separator });
      sendPieces(current, files, () => reading === current).catch((failure) => {
        if (reading === current) end({ failure: `lecture impossible : ${failure.message || failure}` });
      });
    };
    $("records-form").addEventListener("submit", (event) => {
      event.preventDefault();
      read();
    });
    $("records-file").addEventListener("change", read);
    $("records-stop").addEventListener("click", () => stop("Lecture arrêtée : rien n'a été mesuré."));
    bindDrop(read);
    $("records-csv").addEventListener("click", () => shown && download(csvOf(shown.hourly, calls.separator), "lignomat-trafic-horaire.csv"));
    $("records-tsv").addEventListener("click", () => shown && download(shown.hourly, "lignomat-trafic-horaire.tsv"));
    $("records-copy").addEventListener("click", () => shown && copyBusyHour(shown.marks[1]));
  }

  // The files' pieces to the reading's worker as the browser reads them
  // (File.stream()), a few ahead of what it has read, no more: a large file
  // is never held whole, and the browser reads the next pieces while the
  // worker reads the last. Until the reading ends.
  async function sendPieces(current, files, going) {
    let ahead = 0;
    let wake = () => {};
    current.taken = () => {
      --ahead;
      wake();
    };
    current.wake = () => wake();
    for (const file of files) {
      const pieces = file.stream().getReader();
      for (let last = false; !last;) {
        while (ahead >= kPiecesAhead && going()) await new Promise((resolve) => (wake = resolve));
        if (!going()) return void pieces.cancel().catch(() => {});
        const { value, done } = await pieces.read();
        last = done;
        const whole = value && value.byteOffset === 0 && value.byteLength === value.buffer.byteLength;
        const piece = value ? (whole ? value.buffer : value.slice().buffer) : null;
        ++ahead;
        current.worker.postMessage({ piece, last }, piece ? [piece] : []);
      }
    }
  }

  // Files dropped anywhere on the section are read as if chosen.
  function bindDrop(read) {
    const section = $("records");
    section.addEventListener("dragover", (event) => {
      event.preventDefault();
      section.classList.add("dropping");
    });
    section.addEventListener("dragleave", () => section.classList.remove("dropping"));
    section.addEventListener("drop", (event) => {
      event.preventDefault();
      section.classList.remove("dropping");
      if (event.dataTransfer.files.length === 0) return;
      $("records-file").files = event.dataTransfer.files;
      read();
    });
  }

  // The busy hour's traffic into the lines calculator, its panel shown.
  function copyBusyHour(traffic) {
    if ($("Pan1").hidden) $("Btn2").click();
    $("TxtErlang").value = traffic;
    $("TxtErlang").focus();
    $("records-status").textContent = `Trafic de l'heure chargée reporté dans le calcul des lignes : ${traffic} erlang.`;
  }

  function showRecordsProblems(lines) {
    const problems = $("records-problems");
    problems.replaceChildren();
    for (const line of lines) problems.appendChild(document.createElement("p")).textContent = line;
  }

  // What a reading gave: the summary, the refused rows, the chart, the heat
  // map; or why there is none. The hourly table and the marks, for the
  // downloads and the copy.
  function showRecords(data, separator) {
    const lines = (text) => text.split("\n").filter((line) => line !== "");
    const refusals = data.parts ? lines(data.parts[1]) : [];
    $("records-refusals").replaceChildren(...refusals.map((line) => {
      const item = document.createElement("li");
      item.textContent = line;
      return item;
    }));
    $("records-refusals-block").hidden = refusals.length === 0;
    const answered = data.status === "answered";
    showRecordsProblems(answered ? [] : data.failure !== undefined ? [data.failure] : lines(data.parts[0]));
    $("records-result").hidden = !answered;
    if (!answered) return null;
    $("records-summary").textContent = data.parts[0];
    $("records-explain").textContent = data.parts[4];
    const hours = lines(data.parts[2]).slice(1).map((line) => line.split("\t"));
    const marks = data.parts[3].split("\t");
    const number = (text) => Number(text.replace(separator, "."));
    drawTraffic(hours, marks, number);
    drawHeatMap(hours, number, marks[1]);
    return { hourly: data.parts[2], marks };
  }

  // The traffic hour by hour over the period, the busy hour marked, and the
  // traffic the lines needed carry at the target, when one was given.
  function drawTraffic(hours, marks, number) {
    const plot = $("records-chart");
    plot.replaceChildren();
    const box = { left: 48, top: 12, right: 628, bottom: 220 };
    const values = hours.map((hour) => number(hour[2]));
    const capacity = marks.length > 2 ? number(marks[3]) : 0;
    const top = Math.max(...values, capacity, 0.001) * 1.1;
    const x = (index) => box.left + (index / Math.max(hours.length, 1)) * (box.right - box.left);
    const y = (erlang) => box.bottom - (erlang / top) * (box.bottom - box.top);
    const busy = hours.findIndex((hour) => hour[0].slice(0, 13) === marks[0].slice(0, 13));
    if (busy >= 0) {
      const at = x(busy + Number(marks[0].slice(14, 16)) / 60);
      svg(plot, "rect", { x: at, y: box.top, width: Math.max(x(1) - x(0), 2), height: box.bottom - box.top,
                          fill: "#f4c542", "data-role": "busy-hour" });
    }
    for (const value of [0, top / 1.1]) {
      svg(plot, "line", { x1: box.left, x2: box.right, y1: y(value), y2: y(value), stroke: "#ddd" });
      svg(plot, "text", { x: box.left - 4, y: y(value) + 4, "text-anchor": "end", "font-size": 11 }, value.toFixed(3).replace(/\.?0+$/, "") || "0");
    }
    svg(plot, "text", { x: 4, y: 10, "font-size": 11 }, "erlang");
    svg(plot, "text", { x: box.left, y: box.bottom + 18, "font-size": 11 }, hours[0][0]);
    svg(plot, "text", { x: box.right, y: box.bottom + 18, "text-anchor": "end", "font-size": 11 }, hours[hours.length - 1][0]);
    const path = values.map((v, i) => `${i ? "L" : "M"}${x(i).toFixed(1)} ${y(v).toFixed(1)}H${x(i + 1).toFixed(1)}`).join(" ");
    svg(plot, "path", { d: path, fill: "none", stroke: "#000080", "stroke-width": 1.2, "data-role": "traffic" });
    if (capacity > 0) {
      svg(plot, "line", { x1: box.left, x2: box.right, y1: y(capacity), y2: y(capacity), stroke: "#c81e1e",
                          "stroke-dasharray": "5 3", "data-role": "capacity" });
      svg(plot, "text", { x: box.right, y: y(capacity) - 4, "text-anchor": "end", "font-size": 11, fill: "#a01010" },
          `${marks[2]} lignes : ${marks[3]} erlang`);
    }
    svg(plot, "rect", { x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top,
                        fill: "none", stroke: "#808080" });
    const most = hours.reduce((best, hour) => (number(hour[2]) > number(best[2]) ? hour : best), hours[0]);
    $("records-chart-caption").textContent =
      `Trafic heure par heure du ${hours[0][0]} au ${hours[hours.length - 1][0]} (${hours.length} heures) ; ` +
      `au plus ${most[2]} erlang, de ${most[0]} ; heure chargée à partir de ${marks[0]} : ${marks[1]} erlang` +
      (capacity > 0 ? ` ; ${marks[2]} lignes à la perte visée écoulent jusqu'à ${marks[3]} erlang (ligne en tirets)` : "");
  }

  // Days by hours of the day, darker where the traffic is higher; an hour
  // shown twice by a change of time keeps the higher of its two.
  function drawHeatMap(hours, number, busiest) {
    const plot = $("records-heat");
    plot.replaceChildren();
    const days = [...new Set(hours.map((hour) => hour[0].slice(0, 10)))];
    const cells = new Map();
    for (const hour of hours) {
      const key = `${hour[0].slice(0, 10)} ${Number(hour[0].slice(11, 13))}`;
      cells.set(key, Math.max(cells.get(key) ?? 0, number(hour[2])));
    }
    const most = Math.max(number(busiest), ...cells.values(), 0.001);
    const cell = { width: 22, height: Math.max(3, Math.min(16, Math.floor(480 / days.length))) };
    const left = 84;
    const top = 18;
    const height = top + days.length * cell.height + 48;
    plot.setAttribute("viewBox", `0 0 ${left + 24 * cell.width + 8} ${height}`);
    const shade = (value) => `hsl(225, 70%, ${(96 - (value / most) * 76).toFixed(1)}%)`;
    for (let hour = 0; hour < 24; hour += 3)
      svg(plot, "text", { x: left + hour * cell.width, y: top - 5, "font-size": 10 }, `${hour} h`);
    const every = Math.ceil(12 / cell.height);
    // The cells, a few hundred: copies of one, three attributes set on each.
    const model = svg(document.createDocumentFragment(), "rect", { width: cell.width - 1, height: Math.max(cell.height - 1, 1) });
    const shown = document.createDocumentFragment();
    days.forEach((day, row) => {
      if (row % every === 0)
        svg(plot, "text", { x: left - 4, y: top + row * cell.height + Math.min(cell.height, 11) - 1, "text-anchor": "end", "font-size": 10 }, day);
      for (let hour = 0; hour < 24; ++hour) {
        const value = cells.get(`${day} ${hour}`);
        if (value === undefined) continue;
        const square = model.cloneNode(false);
        square.setAttribute("x", left + hour * cell.width);
        square.setAttribute("y", top + row * cell.height);
        square.setAttribute("fill", shade(value));
        shown.appendChild(square);
      }
    });
    plot.appendChild(shown);
    const legend = top + days.length * cell.height + 14;
    const steps = 10;
    for (let i = 0; i < steps; ++i)
      svg(plot, "rect", { x: left + i * 24, y: legend, width: 24, height: 10, fill: shade((most * i) / (steps - 1)) });
    svg(plot, "text", { x: left - 4, y: legend + 9, "text-anchor": "end", "font-size": 10 }, "0 erlang");
    svg(plot, "text", { x: left + steps * 24 + 4, y: legend + 9, "font-size": 10 }, `${busiest} erlang`);
    $("records-heat-caption").textContent =
      `Trafic par jour et par heure : ${days.length} jours de ${days[0]} à ${days[days.length - 1]}, ` +
      `de 0 (clair) à ${busiest} erlang, le trafic de l'heure chargée (foncé)`;
  }

  // --- Start --------------------------------------------------------------

  // A block the one-file page carries (gzip, then base64), unpacked; null
  // in the served page, which has none.
  async function unpacked(id) {
    const block = document.getElementById(id);
    if (!block) return null;
    const packed = Uint8Array.from(atob(block.textContent.trim()), (c) => c.charCodeAt(0));
    return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
  }

  async function start() {
    // The self-contained page carries the core's code; the core loads while
    // the browser reads its language data (the first use of Intl takes
    // tens of milliseconds).
    const core = unpacked("lignomat-core-wasm").then((wasm) => createLignomatCore(wasm ? { wasmBinary: wasm } : {}));
    const separator = browserSeparator();
    const calls = coreCalls(await core, separator);
    $("separator-note").textContent = `« ${separator} »`;
    bindPanels();
    bindCalculators(calls);
    bindTables(calls);
    bindBandwidth(calls);
    bindPlans(calls);
    bindRecords(calls);
    window.lignomat = calls;
    // Served, the page keeps its files for offline use; from disk it is
    // one file already.
    if (location.protocol.startsWith("http") && "serviceWorker" in navigator)
      navigator.serviceWorker.register("service-worker.js").catch(() => {});
    $("Form1").removeAttribute("aria-busy");
    document.documentElement.dataset.ready = "";
    performance.mark("lignomat-ready");
  }

  start().catch((failure) => {
    document.documentElement.dataset.failed = "";
    showMessage(`La page n'a pas pu démarrer : ${failure.message || failure}`, true);
  });
})();
