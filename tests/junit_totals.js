// Adds up ctest's JUnit results (ctest --output-junit), one file a preset:
// prints a line for each test that did not pass, with the GoogleTest cases
// that failed in it and their first messages (CI shows only this end of a
// long log), then the totals line
//   tests: N passed, N failed, N skipped
// A test counts as skipped only when it asked to be (SKIP_RETURN_CODE) or is
// disabled; one that ctest could not run (a missing program, a fixture that
// failed) counts as failed, as ctest's own summary counts it.
// usage: node tests/junit_totals.js RESULTS.xml...
// Exits 1 when a test failed or a file holds no test, 2 when one cannot be read.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const entities = { lt: "<", gt: ">", amp: "&", quot: '"', apos: "'" };
const decode = (text) => text.replace(/&(lt|gt|amp|quot|apos);/g, (_, name) => entities[name]);
const attribute = (tag, name) => {
  const match = tag.match(new RegExp(`\\s${name}="([^"]*)"`));
  return match ? decode(match[1]) : "";
};

// The GoogleTest cases that failed in a test's output, each once, with the
// first lines of each of their failure messages.
function failedCases(output) {
  const lines = [];
  const seen = new Set();
  let messages = [];
  let keep = 0;
  for (const line of output.split(/\r?\n/)) {
    const failed = line.match(/^\[  FAILED  \] ([^ ,]+)(, where .*)?( \(\d+ ms\))?$/);
    if (failed) {
      if (!seen.has(failed[1])) lines.push(`  failed case: ${failed[1]}`, ...messages);
      seen.add(failed[1]);
      messages = [];
    } else if (line.startsWith("[ ")) {
      messages = [];
      keep = 0;
    } else if (line.endsWith(": Failure")) {
      keep = 8;
    }
    if (keep > 0 && !failed) {
      keep--;
      messages.push(`    ${line}`);
    }
  }
  return lines.slice(0, 60);
}

function main(files) {
  if (files.length === 0) {
    console.error("usage: node tests/junit_totals.js RESULTS.xml...");
    return 2;
  }
  let passed = 0, failed = 0, skipped = 0, empty = false;
  for (const file of files) {
    let xml;
    try {
      xml = fs.readFileSync(file, "utf8");
    } catch (error) {
      console.error(`${file}: ${error.message}`);
      return 2;
    }
    const suite = path.basename(file, ".xml");
    const cases = [...xml.matchAll(/<testcase\b([^>]*?)(\/>|>([\s\S]*?)<\/testcase>)/g)];
    if (cases.length === 0) {
      console.log(`FAILED: ${suite}: no test ran`);
      empty = true;
    }
    for (const [, tag, , body = ""] of cases) {
      const name = attribute(tag, "name");
      const status = attribute(tag, "status");
      const skip = body.match(/<skipped\b[^>]*>/);
      const why = skip ? attribute(skip[0], "message") : "";
      if (status === "run") {
        passed++;
      } else if (status === "disabled" || (status === "notrun" && why.startsWith("SKIP_"))) {
        skipped++;
        console.log(`skipped: ${suite}: ${name}${why ? ` (${why})` : ""}`);
      } else {
        failed++;
        console.log(`FAILED: ${suite}: ${name}${why ? ` (${why})` : ""}`);
        const output = body.match(/<system-out>([\s\S]*?)<\/system-out>/);
        if (output) failedCases(decode(output[1])).forEach((line) => console.log(line));
      }
    }
  }
  console.log(`tests: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  return failed > 0 || empty ? 1 : 0;
}

process.exit(main(process.argv.slice(2)));
