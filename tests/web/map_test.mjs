// The page's map in Debian's Chromium, headless, served on 127.0.0.1 as scripts/web.sh serves it:
// a click, a wheel, a double click and a pinch on the map, the device's location given, refused
// and not found, the link to a position and "Copy link", a batch's points drawn and fitted, and
// the tile layer (none by default, with no request leaving the origin; one from a tile server on
// 127.0.0.1 once its address is given).
// Usage: node map_test.mjs PAGE_FOLDER MIRALTO_CLI SCREENSHOT_PNG
// with MIRALTO_NODE_MODULES naming the folder where playwright-core is installed.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

import { browser as openBrowser } from './chromium.mjs';
import { serve } from './serve.mjs';

const [pageFolder, cli, screenshotFile] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(process.env.MIRALTO_NODE_MODULES), 'x.js'));
const { chromium } = require('playwright-core');

const failures = [];
function check(condition, what) {
  if (!condition) {
    failures.push(what);
    console.error(`FAILED: ${what}`);
  }
}

const browser = (locale, requests, options) =>
  openBrowser(chromium, check, locale, requests, options);

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const control = (name) => `[data-control="${name}"]`;
const mapCanvas = control('Map');

async function open(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-map="ready"]');
  await drawn(page);
}

// Waits until the map has drawn what it was last asked to.
async function drawn(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const map = window.miraltoMap;
    map.redraw();
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
}

async function decimals(page) {
  return [Number(await page.inputValue(control('Text1(0)'))),
          Number(await page.inputValue(control('Text1(1)')))];
}

// Web Mercator, written here again: the page's answers checked against the projection itself.
const worldX = (lon, zoom) => (lon + 180) / 360 * 256 * 2 ** zoom;
const worldY = (lat, zoom) => {
  const phi = lat * Math.PI / 180;
  return (1 - Math.log(Math.tan(phi) + 1 / Math.cos(phi)) / Math.PI) / 2 * 256 * 2 ** zoom;
};
const lonOf = (x, zoom) => x / (256 * 2 ** zoom) * 360 - 180;
const latOf = (y, zoom) =>
  Math.atan(Math.sinh(Math.PI * (1 - 2 * y / (256 * 2 ** zoom)))) * 180 / Math.PI;

function encodeWithCli(lon, lat) {
  const run = spawnSync(cli, ['encode', '--correction', '0,0'],
                        { input: `${lon} ${lat}\n`, encoding: 'utf8' });
  return run.stdout.trim();
}

async function mapBox(page) {
  return page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    const box = canvas.getBoundingClientRect();
    return { left: box.left + canvas.clientLeft, top: box.top + canvas.clientTop,
             width: canvas.clientWidth, height: canvas.clientHeight };
  }, mapCanvas);
}

// The link to the typical road: the code box, ← then ↓, the map centred on it; a click at a known
// pixel gives that point's position and code; a wheel keeps the point under the pointer; the
// address follows the code, "Copy link" copies it, and a bad code in it is the decoder's message.
async function linkClickAndWheel(origin, locale, requests) {
  const { context, page, close } = await browser(locale, requests);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  await open(page, `${origin}/index.html#8i4k7zwpg`);
  const fields = {};
  for (const name of ['Text4', 'Text3(0)', 'Text3(1)', 'Text3(2)', 'Text3(3)', 'Text3(4)',
                      'Text3(5)', 'Text1(0)', 'Text1(1)']) {
    fields[name] = await page.inputValue(control(name));
  }
  check(fields.Text4 === '8i4k7zwpg' && fields['Text3(0)'] === '113' &&
        fields['Text3(3)'] === '23' && fields['Text1(0)'].startsWith('113.28'),
        `#8i4k7zwpg: the fields show ${JSON.stringify(fields)}`);
  const box = await mapBox(page);
  const zoom = await page.evaluate(() => window.miraltoMap.map.zoom());
  // The map centred on the decoded position: a click in its middle takes that position.
  await page.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
  const [centreLon, centreLat] = await decimals(page);
  const halfPixel = 0.5 * 360 / (256 * 2 ** zoom);
  check(Math.abs(centreLon - Number(fields['Text1(0)'])) <= halfPixel + 1e-6 &&
        Math.abs(centreLat - Number(fields['Text1(1)'])) <= halfPixel + 1e-6,
        `#8i4k7zwpg: the map's middle is ${centreLon}, ${centreLat}`);

  // A click 120 pixels right of and 80 above the middle.
  const cx = worldX(centreLon, zoom), cy = worldY(centreLat, zoom);
  await page.mouse.click(box.left + box.width / 2 + 120, box.top + box.height / 2 - 80);
  const [lon, lat] = await decimals(page);
  const expected = [lonOf(cx + 120, zoom), latOf(cy - 80, zoom)];
  const off = [Math.abs(worldX(lon, zoom) - worldX(expected[0], zoom)),
               Math.abs(worldY(lat, zoom) - worldY(expected[1], zoom))];
  check(off[0] <= 0.6 && off[1] <= 0.6,
        `a click: ${lon}, ${lat}, expected ${expected}, ${off} pixels off`);
  const code = await page.inputValue(control('Text4'));
  check(code === encodeWithCli(await page.inputValue(control('Text1(0)')),
                               await page.inputValue(control('Text1(1)'))) && code !== '8i4k7zwpg',
        `a click: the code box shows ${code}`);
  check(await page.inputValue(control('Text3(0)')) === '113', 'a click: the degree fields follow');
  check(page.url().endsWith(`#${code}`), `a click: the address is ${page.url()}`);

  // "Copy link" copies the address, which opens the page on the same code.
  await page.click(control('CopyLink'));
  await page.waitForFunction(() => document.getElementById('map-status').textContent !== '');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(copied === page.url(), `"Copy link" copied ${copied}, the address is ${page.url()}`);
  const again = await context.newPage();
  await open(again, copied);
  const [againLon, againLat] = await decimals(again);
  check(await again.inputValue(control('Text4')) === code &&
        encodeWithCli(againLon, againLat) === code, `the copied link opens on ${code}`);
  await again.close();

  // A wheel's notch at a pixel: the position under it stays there.
  const x = box.left + box.width / 2 - 150, y = box.top + box.height / 2 + 60;
  await page.mouse.click(x, y);
  const before = await decimals(page);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, -100);
  await page.waitForFunction((z) => window.miraltoMap.map.zoom() !== z, zoom);
  await drawn(page);
  const zoomed = await page.evaluate(() => window.miraltoMap.map.zoom());
  await page.mouse.click(x, y);
  const after = await decimals(page);
  const moved = [Math.abs(worldX(after[0], zoomed) - worldX(before[0], zoomed)),
                 Math.abs(worldY(after[1], zoomed) - worldY(before[1], zoomed))];
  check(zoomed > zoom && moved[0] <= 0.6 && moved[1] <= 0.6,
        `a wheel at zoom ${zoom} to ${zoomed}: the point under it moved ${moved} pixels`);

  // Keys on the focused map: + zooms in.
  await page.focus(mapCanvas);
  await page.keyboard.press('+');
  await page.waitForFunction((z) => window.miraltoMap.map.zoom() > z, zoomed);

  // A code the decoder refuses: its message, as ← tells it, and the page goes on.
  const reference = await context.newPage();
  await open(reference, `${origin}/index.html`);
  await reference.fill(control('Text4'), '8i4k7zwp!');
  await reference.click(control('Command4'));
  const message = await reference.textContent('#failure-text');
  await reference.close();
  const bad = await context.newPage();
  await open(bad, `${origin}/index.html#8i4k7zwp!`);
  const shown = await bad.evaluate(() => (document.getElementById('failure').open
    ? document.getElementById('failure-text').textContent : null));
  check(shown === message && message.length > 0,
        `a bad link: the page says ${JSON.stringify(shown)}, ← says ${JSON.stringify(message)}`);
  await bad.click('#failure-ok');
  await bad.click(control('Command1'));
  await bad.click(control('Command3'));
  check(await bad.inputValue(control('Text4')) === '8i4k7zwpg', 'a bad link: the page goes on');
  await bad.close();
  await close();
}

// Where the map's point at the canvas pixel (x, y) lies in world pixels at the map's zoom now.
async function worldAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const { map } = window.miraltoMap;
    return { zoom: map.zoom(), at: map.position(px, py) };
  }, [x, y]);
}

// How far, in screen pixels at `zoom`, the position `after` lies from `before`.
const pixelsApart = (before, after, zoom) =>
  [Math.abs(worldX(after.lon, zoom) - worldX(before.lon, zoom)),
   Math.abs(worldY(after.lat, zoom) - worldY(before.lat, zoom))];

// A double click zooms in one level about the pointer; two fingers spread apart zoom in about the
// point between them, by the ratio of their distances, and that point stays under them.
async function doubleClickAndPinch(origin, requests) {
  const { context, page, close } = await browser('en-US', requests, { hasTouch: true });
  await open(page, `${origin}/index.html#8i4k7zwpg`);
  const box = await mapBox(page);

  const [x, y] = [box.width / 2 + 170, box.height / 2 - 70];
  const before = await worldAt(page, x, y);
  await page.mouse.dblclick(box.left + x, box.top + y);
  await page.waitForFunction((z) => window.miraltoMap.map.zoom() !== z, before.zoom);
  await drawn(page);
  const after = await worldAt(page, x, y);
  const moved = pixelsApart(before.at, after.at, after.zoom);
  check(Math.abs(after.zoom - before.zoom - 1) < 1e-9 && moved[0] <= 0.6 && moved[1] <= 0.6,
        `a double click at zoom ${before.zoom} to ${after.zoom}: the point under it moved ` +
        `${moved} pixels`);

  // The fingers 60 pixels apart about a point left of the middle, spread to 180 in steps, both
  // moving in each touch event as a hand moves them.
  const cdp = await context.newCDPSession(page);
  const [cx, cy] = [box.width / 2 - 140, box.height / 2 + 50];
  const fingers = (half) => [{ x: box.left + cx - half, y: box.top + cy, id: 1 },
                             { x: box.left + cx + half, y: box.top + cy, id: 2 }];
  const start = await worldAt(page, cx, cy);
  const code = await page.inputValue(control('Text4'));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
  for (let half = 36; half <= 90; half += 6) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(half) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await drawn(page);
  const pinched = await worldAt(page, cx, cy);
  const drift = pixelsApart(start.at, pinched.at, pinched.zoom);
  check(Math.abs(pinched.zoom - start.zoom - Math.log2(3)) < 1e-6 && drift[0] <= 0.6 &&
        drift[1] <= 0.6,
        `a pinch from 60 to 180 pixels at zoom ${start.zoom} to ${pinched.zoom}: the point ` +
        `between the fingers moved ${drift} pixels`);
  // A pinch is no tap: the code box keeps the double click's position.
  check(await page.inputValue(control('Text4')) === code, 'a pinch changed the code box');
  await close();
}

// The device's location as the test gives it: the fields and the code box as a click fills them;
// refused, or no fix to be had: the page says so in its language.
const refusedText = {
  en: 'The browser was not allowed to tell your location: allow it for this page and try again.',
  zh: '浏览器未获准提供您的位置：请允许本页获取位置后重试。',
};
const noFixText = {
  en: 'Your location could not be found: try again in the open or later.',
  zh: '无法获取您的位置：请到开阔处或稍后重试。',
};

async function myLocation(origin, locale, language, requests) {
  {
    const { page, close } = await browser(locale, requests, {
      permissions: ['geolocation'],
      geolocation: { longitude: 113.288959, latitude: 23.236255, accuracy: 25 },
    });
    await open(page, `${origin}/index.html`);
    await page.click(control('MyLocation'));
    await page.waitForSelector('body[data-location="found"]');
    const shown = [await page.inputValue(control('Text1(0)')),
                   await page.inputValue(control('Text1(1)')),
                   await page.inputValue(control('Text4')),
                   await page.evaluate(() => document.getElementById('failure').open)];
    check(same(shown, ['113.288959', '23.236255', '8i4k7zwpg', false]),
          `${language}: my location gives ${JSON.stringify(shown)}`);
    const status = await page.textContent('#map-status');
    check(status.includes('25'), `${language}: my location says "${status}"`);
    await close();
  }
  {
    const { page, close } = await browser(locale, requests);
    await open(page, `${origin}/index.html`);
    const code = await page.inputValue(control('Text4'));
    await page.click(control('MyLocation'));
    await page.waitForSelector('body[data-location="failed"]');
    const status = await page.textContent('#map-status');
    check(status === refusedText[language], `${language}: a refused location says "${status}"`);
    check(await page.inputValue(control('Text4')) === code,
          `${language}: a refused location changed the code box`);
    await close();
  }
  {
    // Allowed, but the device finds no position: the browser's "position unavailable".
    const { context, page, close } = await browser(locale, requests, {
      permissions: ['geolocation'],
    });
    await open(page, `${origin}/index.html`);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setGeolocationOverride', {});
    const code = await page.inputValue(control('Text4'));
    await page.click(control('MyLocation'));
    await page.waitForSelector('body[data-location="failed"]');
    const status = await page.textContent('#map-status');
    check(status === noFixText[language], `${language}: no fix says "${status}"`);
    check(await page.inputValue(control('Text4')) === code,
          `${language}: no fix changed the code box`);
    await close();
  }
}

// 10,000 lines converted in the batch panel: their positions drawn and the view fitted to them.
async function batchPoints(origin, requests) {
  const { page, close } = await browser('en-US', requests);
  await open(page, `${origin}/index.html`);
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const lines = [];
  const good = [];
  for (let i = 0; i < 10000; ++i) {
    if (i % 1000 === 3) { lines.push('not a record'); continue; }
    const lon = 100 + random() * 20, lat = 22 + random() * 12;
    lines.push(`${lon.toFixed(6)} ${lat.toFixed(6)}`);
    good.push([lon, lat]);
  }
  await page.setInputFiles('#batch-file', { name: 'points.txt', mimeType: 'text/plain',
                                            buffer: Buffer.from(lines.join('\n') + '\n') });
  await page.selectOption('#batch-command', 'encode');
  await page.click('#batch-convert');
  await page.waitForSelector('body[data-batch="done"]', { timeout: 120000 });
  await page.waitForFunction((n) => document.querySelector('[data-control="Map"]').dataset.points ===
                                    String(n), good.length);
  await drawn(page);
  const view = await page.evaluate(() => {
    const { map } = window.miraltoMap;
    const canvas = document.querySelector('[data-control="Map"]');
    return [map.position(0, 0), map.position(canvas.clientWidth, canvas.clientHeight)];
  });
  const west = Math.min(...good.map((p) => p[0])), east = Math.max(...good.map((p) => p[0]));
  const south = Math.min(...good.map((p) => p[1])), north = Math.max(...good.map((p) => p[1]));
  const inside = view[0].lon <= west && view[1].lon >= east && view[0].lat >= north &&
                 view[1].lat <= south;
  // Fitted: the points fill the view, not a corner of the whole reach.
  const tight = (east - west) / (view[1].lon - view[0].lon) > 0.5 ||
                (north - south) / (view[0].lat - view[1].lat) > 0.5;
  check(inside && tight, `a batch's points: the view ${JSON.stringify(view)}, the points ` +
                         `${west}..${east}, ${south}..${north}`);
  // Drawn: the points' blue covers much of the map.
  const blue = await page.evaluate(() => {
    const canvas = document.querySelector('[data-control="Map"]');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] === 31 && pixels[i + 1] === 111 && pixels[i + 2] === 235) ++count;
    }
    return count / (pixels.length / 4);
  });
  check(blue > 0.05, `a batch's points: ${(blue * 100).toFixed(1)} % of the map is theirs`);
  await close();
}

// Sharp at a pixel ratio of 2: the canvas holds a device pixel for each of the screen's, and the
// coast is drawn at that resolution, not scaled up from half of it.
async function pixelRatio(origin, requests) {
  const { page, close } = await browser('en-US', requests, { deviceScaleFactor: 2 });
  await open(page, `${origin}/index.html#8i4k7zwpg`);
  const sizes = await page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
  }, mapCanvas);
  check(sizes[0] === 2 * sizes[2] && sizes[1] === 2 * sizes[3],
        `at a pixel ratio of 2 the map's canvas is ${sizes[0]}x${sizes[1]} for ` +
        `${sizes[2]}x${sizes[3]} pixels`);
  await close();
}

// A PNG tile of one colour, made here: the test needs no image file.
function solidPng(r, g, b) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(256, 0);
  header.writeUInt32BE(256, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(256 * 3)]);
  for (let i = 0; i < 256; ++i) row.set([r, g, b], 1 + 3 * i);
  const image = zlib.deflateSync(Buffer.concat(Array(256).fill(row)));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', image), chunk('IEND', Buffer.alloc(0))]);
}

// A tile server on 127.0.0.1: its address given in the panel, the tiles of the view asked of it
// and drawn under the land, the address kept over a reload.
async function tileLayer(origin) {
  const tile = solidPng(255, 0, 255);
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    response.writeHead(200, { 'Content-Type': 'image/png', 'Access-Control-Allow-Origin': '*' });
    response.end(tile);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const template = `http://127.0.0.1:${server.address().port}/{z}/{x}/{y}.png`;
  const requests = [];
  const { page, close } = await browser('en-US', requests);
  try {
    await open(page, `${origin}/index.html`);
    await page.fill('#map-tiles', template);
    await page.press('#map-tiles', 'Enter');
    await page.dispatchEvent('#map-tiles', 'change');
    await page.waitForFunction(() => {
      const canvas = document.querySelector('[data-control="Map"]');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] === 255 && pixels[i + 1] === 0 && pixels[i + 2] === 255) return true;
      }
      return false;
    });
    const zoom = await page.evaluate(() => window.miraltoMap.map.zoom());
    const paths = asked.filter((url) => /^\/\d+\/\d+\/\d+\.png$/.test(url));
    const z = Math.round(zoom);
    check(paths.length > 0 && paths.length === asked.length &&
          paths.every((url) => url.startsWith(`/${z}/`)),
          `the tile layer at zoom ${zoom}: asked ${asked.join(' ')}`);
    // The tiles asked are those that cover the view, each once.
    const [topLeft, bottomRight] = await page.evaluate(() => {
      const canvas = document.querySelector('[data-control="Map"]');
      const { map } = window.miraltoMap;
      return [map.position(0, 0), map.position(canvas.clientWidth, canvas.clientHeight)];
    });
    const wanted = [];
    const last = 2 ** z - 1;
    for (let y = Math.max(0, Math.floor(worldY(topLeft.lat, z) / 256));
         y <= Math.min(last, Math.floor(worldY(bottomRight.lat, z) / 256)); ++y) {
      for (let x = Math.max(0, Math.floor(worldX(topLeft.lon, z) / 256));
           x <= Math.min(last, Math.floor(worldX(bottomRight.lon, z) / 256)); ++x) {
        wanted.push(`/${z}/${x}/${y}.png`);
      }
    }
    check(same([...new Set(paths)].sort(), wanted.sort()),
          `the tile layer: asked ${paths.join(' ')}, the view's tiles ${wanted.join(' ')}`);
    await page.reload();
    await page.waitForSelector('body[data-map="ready"]');
    check(await page.inputValue('#map-tiles') === template, 'the tile address over a reload');
    const pageRequests = requests.filter((url) => !url.startsWith(`${origin}/`) &&
                                                  !url.startsWith('blob:') && !url.startsWith('data:'));
    check(pageRequests.every((url) => url.startsWith(template.split('{z}')[0])),
          `the tile layer: requests ${pageRequests.join(' ')}`);
  } finally {
    await close();
    server.close();
  }
}

async function main() {
  const { server, port } = await serve(pageFolder);
  const origin = `http://127.0.0.1:${port}`;
  const requests = [];
  try {
    for (const [locale, language] of [['en-US', 'en'], ['zh-CN', 'zh']]) {
      await myLocation(origin, locale, language, requests);
    }
    await linkClickAndWheel(origin, 'en-US', requests);
    await doubleClickAndPinch(origin, requests);
    await batchPoints(origin, requests);
    await pixelRatio(origin, requests);
    {
      // The page with its map, kept beside the page's own screenshot.
      const { page, close } = await browser('en-US', requests);
      await open(page, `${origin}/index.html#8i4k7zwpg`);
      await page.screenshot({ path: screenshotFile, fullPage: true });
      await close();
    }
    // With no tile address, nothing of the map leaves the origin.
    const outside = requests.filter((url) => !url.startsWith(`${origin}/`) &&
                                             !url.startsWith('blob:') && !url.startsWith('data:'));
    check(outside.length === 0, `requests outside the origin: ${outside.join(' ')}`);
    await tileLayer(origin);
  } finally {
    server.kill();
  }
  console.log(`${requests.length} requests, ${failures.length} failures`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
