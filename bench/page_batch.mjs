// The page's batch in Debian's Chromium, headless, against miralto-cli on one thread on the same
// file: each round converts the file in the page as a user does (the file chosen in the batch
// panel, "Convert", the download saved), on one worker (?batch-workers=1) and on every core the
// browser offers, and then with miralto-cli --threads 1, one right after the other, so that a
// machine slowed by other work slows all alike. The page's time runs from the
// click to the download being offered (the worker, its module and the conversion); every download
// must be miralto-cli's output to the byte. Prints the medians over the rounds of each time and of
// each ratio.
// Usage: node bench/page_batch.mjs PAGE_FOLDER MIRALTO_CLI WORK_FOLDER ROUNDS, with WORK_FOLDER
// holding dd.txt (LON LAT lines) and codes.txt (their codes), and MIRALTO_NODE_MODULES naming the
// folder where playwright-core is installed (as the page's tests run).
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { browser } from '../tests/web/chromium.mjs';
import { serve } from '../tests/web/serve.mjs';

const [pageFolder, cli, work, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText);
const require = createRequire(path.join(path.resolve(process.env.MIRALTO_NODE_MODULES), 'x.js'));
const { chromium } = require('playwright-core');

const rows = [
  { name: 'encode', file: 'dd.txt', command: 'encode', dd: false },
  { name: 'dms', file: 'dd.txt', command: 'dms', dd: false },
  { name: 'decode --dd', file: 'codes.txt', command: 'decode', dd: true },
];
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const half = sorted.length >> 1;
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
let failed = false;
const check = (condition, what) => {
  if (condition) return;
  failed = true;
  console.error(`FAILED: ${what}`);
};

async function inPage(page, file, row) {
  await page.setInputFiles('#batch-file', file);
  await page.selectOption('#batch-from', 'text');
  await page.selectOption('#batch-command', row.command);
  await page.selectOption('#batch-to', 'text');
  await page.setChecked('#batch-dd', row.dd);
  await page.fill('#batch-correction-lon', '0');
  await page.fill('#batch-correction-lat', '0');
  const started = process.hrtime.bigint();
  await page.click('#batch-convert');
  await page.waitForSelector('body[data-batch="done"]', { timeout: 600000 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.click('#batch-download')]);
  return { seconds, output: await download.path() };
}

function withCli(file, row, output) {
  const args = ['--threads', '1', '--correction', '0,0', row.command, ...(row.dd ? ['--dd'] : []),
                '-i', file, '-o', output];
  const started = process.hrtime.bigint();
  const run = spawnSync(cli, args, { stdio: 'ignore' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  check(run.status === 0, `miralto-cli ${args.join(' ')}: exit status ${run.status}`);
  return seconds;
}

const { server, port } = await serve(pageFolder);
const { page, close } = await browser(chromium, check, 'en-US', [],
                                      { acceptDownloads: true, serviceWorkers: 'block' });
const ways = [{ name: '1 worker', address: '/index.html?batch-workers=1' },
              { name: 'every core', address: '/index.html' }];
const times = Object.fromEntries(rows.map((row) => [row.name, {
  cli: [], ...Object.fromEntries(ways.flatMap((way) => [[way.name, []], [`${way.name} / cli`, []]])),
}]));
try {
  for (let round = 0; round < rounds; ++round) {
    for (const row of rows) {
      const file = path.join(work, row.file);
      const expected = path.join(work, `${row.command}.cli.txt`);
      const seconds = [];
      for (const way of ways) {
        await page.goto(`http://127.0.0.1:${port}${way.address}`);
        await page.waitForSelector('#batch-convert');
        await page.waitForFunction(() => document.getElementById('batch-command').options.length > 0);
        const { seconds: taken, output } = await inPage(page, file, row);
        seconds.push(taken);
        if (way === ways[0]) withCli(file, row, expected);  // the bytes to match, not timed
        check(sha256(output) === sha256(expected),
              `${row.name}, ${way.name}, round ${round + 1}: the page's output is not miralto-cli's`);
      }
      const cliSeconds = withCli(file, row, expected);
      const t = times[row.name];
      t.cli.push(cliSeconds);
      ways.forEach((way, i) => {
        t[way.name].push(seconds[i]);
        t[`${way.name} / cli`].push(seconds[i] / cliSeconds);
      });
    }
  }
} finally {
  await close();
  server.kill();
}
const columns = [...ways.map((way) => way.name), 'cli, 1 thread',
                 ...ways.map((way) => `${way.name} / cli`)];
console.log(`${'(medians)'.padEnd(12)} ${columns.map((c) => c.padStart(16)).join(' ')}`);
for (const row of rows) {
  const t = times[row.name];
  if (t.cli.length === 0) continue;
  const cells = [...ways.map((way) => `${median(t[way.name]).toFixed(3)}s`),
                 `${median(t.cli).toFixed(3)}s`,
                 ...ways.map((way) => `${median(t[`${way.name} / cli`]).toFixed(2)}x`)];
  console.log(`${row.name.padEnd(12)} ${cells.map((c) => c.padStart(16)).join(' ')}`);
}
process.exit(failed ? 1 : 0);
