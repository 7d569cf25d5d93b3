// The shared test tables (tests/data) run through the browser build under Node.js: the core as the
// page's module is built must give every row's texts bit for bit. The rows go through a module
// built for the tests alone (vector_module.cpp), which the page's own module must not hold; the
// control table is compared with what the page's module builds its window from.
// Usage: node --no-experimental-fetch vectors.mjs PAGE_FOLDER VECTOR_MODULE_JS DATA_FOLDER
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [pageFolder, vectorModule, dataFolder] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const page = await require(path.resolve(pageFolder, 'miralto.js'))();
const vectors = await require(path.resolve(vectorModule))();

const failures = [];

// No test code ships: the page's files name nothing of the vector module.
for (const file of ['miralto.js', 'miralto.wasm']) {
  if (readFileSync(path.join(pageFolder, file)).includes('vectorRow')) {
    failures.push(`${file} holds the test tables' adapter (vectorRow)`);
  }
}

// The page's own texts in both languages: a key without its Chinese in the translation file would
// show English on a Chinese page.
const english = page.pageTexts('en');
const chinese = page.pageTexts('zh');
for (const key of Object.keys(english)) {
  if (!chinese[key] || chinese[key] === english[key]) failures.push(`page text ${key} has no Chinese`);
}

// The control table as the page builds its window from it, a row a control in tab order.
const kinds = { text: 'text box', label: 'label', button: 'button' };
const controls = page.controls().map((c) =>
  [c.name, kinds[c.kind], c.text, c.left, c.top, c.width, c.height].join(','));
let controlRow = 0;

// Tables the browser build has no rule for fail, so that a new table is not silently skipped.
const tables = readdirSync(dataFolder).filter((name) => name.endsWith('.csv'));
let rows = 0;
for (const table of tables) {
  for (const row of vectors.vectorRows(table)) {
    const { got, expected } = table === 'window_controls.csv'
      ? { got: controls[controlRow++], expected: row.fields.join(',') }
      : row;
    ++rows;
    if (got !== expected) {
      failures.push(`${table}:${row.line}: got ${JSON.stringify(got)}, ` +
                    `expected ${JSON.stringify(expected)}`);
    }
  }
}
if (controlRow !== controls.length) failures.push(`${controls.length} controls, ${controlRow} rows`);
for (const failure of failures) console.error(failure);
console.log(`${rows} rows of ${tables.length} tables, ${failures.length} failed`);
process.exit(failures.length === 0 && rows > 0 ? 0 : 1);
