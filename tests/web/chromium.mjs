// Debian's Chromium, headless, as the page's tests drive it.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// A fresh browser profile in `locale`, with `options` of Playwright's beside the page's own; every
// request it makes is recorded in `requests`, and an error of the page's script fails `check`.
export async function browser(chromium, check, locale, requests, options = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'miralto-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...options,
    executablePath: '/usr/bin/chromium',
    headless: true,
    locale,
    viewport: { width: 1000, height: 900 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--lang=${locale}`],
  });
  context.on('request', (request) => requests.push(request.url()));
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => check(false, `${locale}: page error ${error.message}`));
  return { context, page, close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}
