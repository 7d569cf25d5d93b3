// The page's map in Debian's Chromium, headless: how long after the page is ready the first map
// is drawn, and how long a full redraw takes during a pan (the module's drawing, the replay on the
// canvas and the canvas's own rasterizing, which reading a pixel back waits for), at four zooms,
// with no points, 10,000 and a million, at device pixel ratios 1 and 2.
// Usage: node bench/page_map.mjs PAGE_FOLDER, with MIRALTO_NODE_MODULES naming the folder where
// playwright-core is installed (as the page's tests run).
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../tests/web/serve.mjs';

const [pageFolder] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(process.env.MIRALTO_NODE_MODULES), 'x.js'));
const { chromium } = require('playwright-core');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const high = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.9)];

async function run(origin, ratio) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'miralto-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, locale: 'en-US',
    viewport: { width: 1000, height: 900 }, deviceScaleFactor: ratio, serviceWorkers: 'block',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  const page = context.pages()[0] || await context.newPage();
  const firsts = [];
  for (let i = 0; i < 7; ++i) {
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => window.miraltoMap && window.miraltoMap.firstMap !== null);
    firsts.push(await page.evaluate(() => window.miraltoMap.firstMap));
  }
  console.log(`ratio ${ratio}: the first map ${median(firsts).toFixed(1)} ms after the page is ` +
              `ready (median of 7, ${Math.min(...firsts).toFixed(1)} to ` +
              `${Math.max(...firsts).toFixed(1)})`);
  for (const count of [0, 10000, 1000000]) {
    for (const zoom of [null, 6, 10, 15]) {
      if (count === 1000000 && zoom !== null) continue;
      const times = await page.evaluate(([count, zoom]) => {
        const { map, paint } = window.miraltoMap;
        const canvas = document.querySelector('[data-control="Map"]');
        const context = canvas.getContext('2d');
        let seed = 1;
        const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
        const points = new Float64Array(2 * count);
        for (let i = 0; i < count; ++i) {
          points[2 * i] = 73 + random() * 62;
          points[2 * i + 1] = 18 + random() * 35;
        }
        map.setPoints(points);
        // Centred on the land near the typical road, at the zoom asked.
        if (zoom !== null) {
          map.follow(113.288959 * 36000, 23.236255 * 36000, true);
          map.zoomAbout(canvas.clientWidth / 2, canvas.clientHeight / 2, zoom - map.zoom());
        }
        const times = [];
        for (let frame = 0; frame < 60; ++frame) {
          map.pan(frame % 2 ? -7 : 7, frame % 2 ? -4 : 4);
          const started = performance.now();
          paint();
          context.getImageData(0, 0, 1, 1);
          times.push(performance.now() - started);
        }
        map.setPoints(new Float64Array(0));
        return [times, map.zoom()];
      }, [count, zoom]);
      const [frames, shown] = times;
      console.log(`ratio ${ratio}, zoom ${shown.toFixed(1)}, ${count} points: a redraw during a ` +
                  `pan ${median(frames).toFixed(2)} ms (median of 60), 90th percentile ` +
                  `${high(frames).toFixed(2)} ms`);
    }
  }
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}

const { server, port } = await serve(pageFolder);
try {
  for (const ratio of [1, 2]) await run(`http://127.0.0.1:${port}`, ratio);
} finally {
  server.kill();
}
