// The map panel: the module's map model drawn on a canvas, the pointer, wheel and keys handed to
// it, a click or the device's location entered into the window as typed, the link to a position
// in the address, the batch's points and an optional tile server. The map's logic is the
// module's; this replays its drawing and forwards what the user does.
'use strict';

miraltoReady.then((module) => {
  const windowReady = window.miraltoWindow ? Promise.resolve() : new Promise((resolve) =>
    document.addEventListener('miralto-window', resolve, { once: true }));
  return windowReady.then(() => startMap(module));
});

function startMap(module) {
  const readyAt = performance.now();
  const { model, show, elements } = window.miraltoWindow;
  const texts = module.mapTexts(navigator.language || '');
  for (const element of document.querySelectorAll('[data-map-text]')) {
    element.textContent = texts[element.dataset.mapText];
  }
  const canvas = document.querySelector('[data-control="Map"]');
  canvas.setAttribute('aria-label', texts.mapLabel);
  const context = canvas.getContext('2d');
  const status = document.getElementById('map-status');
  const say = (text) => { status.textContent = text; };

  const cssSize = () => [Math.max(1, canvas.clientWidth), Math.max(1, canvas.clientHeight),
                         window.devicePixelRatio || 1];
  const map = new module.PageMap(...cssSize());
  let shownSize = '';
  // The canvas's buffer in device pixels, so that the map is sharp at every pixel ratio.
  function fitCanvas() {
    const [width, height, ratio] = cssSize();
    const key = `${width} ${height} ${ratio}`;
    if (key === shownSize) return;
    shownSize = key;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    map.resize(width, height, ratio);
  }

  const colours = new Map();
  function colour(rgba) {
    let css = colours.get(rgba);
    if (css === undefined) {
      css = `rgba(${rgba & 255},${(rgba >>> 8) & 255},${(rgba >>> 16) & 255},` +
            `${((rgba >>> 24) / 255).toFixed(3)})`;
      colours.set(rgba, css);
    }
    return css;
  }
  const anchors = ['start', 'center', 'end'];

  // The module's recording, one operation after another (see web/map_panel.h).
  function replay(numbers, strings) {
    const n = numbers.length;
    let i = 0;
    context.save();
    context.lineJoin = 'round';
    context.lineCap = 'round';
    while (i < n) {
      switch (numbers[i++]) {
        case 0: {  // clip
          context.restore();
          context.save();
          context.lineJoin = 'round';
          context.lineCap = 'round';
          context.beginPath();
          context.rect(numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]);
          context.clip();
          i += 4;
          break;
        }
        case 1: {  // fill
          context.fillStyle = colour(numbers[i++]);
          const rings = numbers[i++];
          context.beginPath();
          for (let r = 0; r < rings; ++r) {
            const count = numbers[i++];
            context.moveTo(numbers[i], numbers[i + 1]);
            for (let k = 1; k < count; ++k) context.lineTo(numbers[i + 2 * k], numbers[i + 2 * k + 1]);
            i += 2 * count;
            context.closePath();
          }
          context.fill('evenodd');
          break;
        }
        case 2: {  // stroke
          // Lines of one colour and width in a row (the coast, the graticule, a grid level) are
          // one path, stroked once: a stroke costs far more than a line of a path.
          const rgba = numbers[i], width = numbers[i + 1];
          context.strokeStyle = colour(rgba);
          context.lineWidth = width;
          context.beginPath();
          do {
            const count = numbers[i + 2];
            i += 3;
            context.moveTo(numbers[i], numbers[i + 1]);
            for (let k = 1; k < count; ++k) {
              context.lineTo(numbers[i + 2 * k], numbers[i + 2 * k + 1]);
            }
            i += 2 * count;
          } while (i < n && numbers[i] === 2 && numbers[i + 1] === rgba &&
                   numbers[i + 2] === width && ++i);
          context.stroke();
          break;
        }
        case 3: {  // circle
          const [x, y, radius, fill, width, stroke] = numbers.subarray(i, i + 6);
          i += 6;
          context.beginPath();
          context.arc(x, y, radius, 0, 2 * Math.PI);
          context.fillStyle = colour(fill);
          context.fill();
          if (width > 0) {
            context.lineWidth = width;
            context.strokeStyle = colour(stroke);
            context.stroke();
          }
          break;
        }
        default: {  // text
          const [x, y, size, anchor, fill, index] = numbers.subarray(i, i + 6);
          i += 6;
          context.font = `${size}px Tahoma, "Noto Sans CJK SC", "DejaVu Sans", sans-serif`;
          context.textAlign = anchors[anchor];
          context.fillStyle = colour(fill);
          context.fillText(strings[index], x, y);
        }
      }
    }
    context.restore();
  }

  // The tile layer: a user's server, none by default, so that nothing leaves the page's origin.
  const tilesKey = 'miralto/tiles';
  const tilesInput = document.getElementById('map-tiles');
  let tilesUrl = '';
  try {
    tilesUrl = localStorage.getItem(tilesKey) || '';
  } catch (e) {
    // No storage: no tile layer kept, the input still sets one for this page.
  }
  tilesInput.value = tilesUrl;
  map.setUnderlay(tilesUrl !== '');
  const tileImages = new Map();
  function drawTiles() {
    if (tileImages.size > 512) tileImages.clear();
    for (const tile of map.tiles()) {
      const url = tilesUrl.replaceAll('{z}', tile.z).replaceAll('{x}', tile.x)
        .replaceAll('{y}', tile.y);
      let image = tileImages.get(url);
      if (!image) {
        image = new Image();
        image.crossOrigin = 'anonymous';
        image.onload = redraw;
        image.src = url;
        tileImages.set(url, image);
      }
      if (image.complete && image.naturalWidth > 0) {
        context.drawImage(image, tile.left, tile.top, tile.size, tile.size);
      }
    }
  }
  tilesInput.addEventListener('change', () => {
    tilesUrl = tilesInput.value.trim();
    try {
      if (tilesUrl) localStorage.setItem(tilesKey, tilesUrl); else localStorage.removeItem(tilesKey);
    } catch (e) {
      // Kept for this page only.
    }
    tileImages.clear();
    map.setUnderlay(tilesUrl !== '');
    redraw();
  });

  const pointsCanvas = document.createElement('canvas');
  const pointsContext = pointsCanvas.getContext('2d');
  let pointsImage = null;
  let draws = 0;
  function paint() {
    const started = performance.now();
    fitCanvas();
    const ratio = cssSize()[2];
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    if (tilesUrl) drawTiles();
    const { numbers, texts: strings } = map.draw();
    replay(numbers, strings);
    // The points last, as the model orders its layers: one image, however many they are.
    const raster = map.pointsRaster();
    if (raster) {
      if (!pointsImage || pointsImage.width !== raster.width ||
          pointsImage.height !== raster.height) {
        pointsCanvas.width = raster.width;
        pointsCanvas.height = raster.height;
        pointsImage = new ImageData(raster.width, raster.height);
      }
      // Only the box the points cover is copied and drawn.
      const { left, top } = raster;
      const boxWidth = raster.right - left, boxHeight = raster.bottom - top;
      pointsImage.data.set(raster.pixels);
      pointsContext.putImageData(pointsImage, 0, 0, left, top, boxWidth, boxHeight);
      context.drawImage(pointsCanvas, left, top, boxWidth, boxHeight, left / ratio, top / ratio,
                        boxWidth / ratio, boxHeight / ratio);
    }
    ++draws;
    state.lastDraw = performance.now() - started;
    if (state.firstMap === null) state.firstMap = performance.now() - readyAt;
    canvas.dataset.draws = draws;
  }
  let pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      paint();
    });
  }
  new ResizeObserver(redraw).observe(canvas);
  window.addEventListener('resize', redraw);

  // The window's fields: the marker follows them, the address names their code.
  function follow(centre) {
    const at = model.fieldsPosition();
    if (at) map.follow(at.lon, at.lat, centre);
    redraw();
  }
  document.addEventListener('miralto-report', ({ detail }) => {
    for (const [control, text] of detail.writes) {
      if (control === 'Text4' && text) history.replaceState(null, '', `#${encodeURIComponent(text)}`);
    }
    follow(false);
  });
  const pick = (lon, lat) => show(model.pick(lon, lat));

  // Pointer: a drag moves the map, two fingers move and zoom it, a click or tap takes its position.
  const pointers = new Map();
  let moved = 0;
  // Two fingers: the point between them and their distance, as last drawn. Each finger's move
  // comes as an event of its own: the map follows the pair after each, so that the places under
  // both fingers stay under them.
  let pinch = null;
  const pair = () => {
    const [a, b] = [...pointers.values()];
    return { x: (a[0] + b[0]) / 2, y: (a[1] + b[1]) / 2,
             distance: Math.hypot(a[0] - b[0], a[1] - b[1]) };
  };
  const at = (event) => {
    const box = canvas.getBoundingClientRect();
    return [event.clientX - box.left - canvas.clientLeft, event.clientY - box.top - canvas.clientTop];
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    canvas.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, at(event));
    if (pointers.size === 1) moved = 0;
    pinch = pointers.size === 2 ? pair() : null;
  });
  canvas.addEventListener('pointermove', (event) => {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    const now = at(event);
    pointers.set(event.pointerId, now);
    if (pointers.size === 1) {
      moved += Math.abs(now[0] - last[0]) + Math.abs(now[1] - last[1]);
      map.pan(now[0] - last[0], now[1] - last[1]);
    } else if (pointers.size === 2 && pinch !== null) {
      const next = pair();
      map.pan(next.x - pinch.x, next.y - pinch.y);
      if (next.distance > 0 && pinch.distance > 0) {
        map.zoomAbout(next.x, next.y, Math.log2(next.distance / pinch.distance));
      }
      pinch = next;
      moved = Infinity;
    }
    redraw();
  });
  const release = (event) => {
    if (!pointers.delete(event.pointerId)) return;
    pinch = pointers.size === 2 ? pair() : null;
    if (event.type === 'pointerup' && pointers.size === 0 && moved < module.mapClickSlack) {
      const [x, y] = at(event);
      const position = map.position(x, y);
      pick(position.lon, position.lat);
    }
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const [x, y] = at(event);
    map.wheel(x, y, event.deltaY, event.deltaMode);
    redraw();
  }, { passive: false });
  canvas.addEventListener('dblclick', (event) => {
    const [x, y] = at(event);
    map.zoomAbout(x, y, 1);
    redraw();
  });
  canvas.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (map.key(event.key)) {
      event.preventDefault();
      redraw();
    }
  });

  // "My location": the device's position entered as a click's, with its accuracy as a circle.
  document.querySelector('[data-control="MyLocation"]').addEventListener('click', () => {
    if (!navigator.geolocation) {
      say(texts.noGeolocation);
      return;
    }
    say(texts.locating);
    navigator.geolocation.getCurrentPosition(({ coords }) => {
      map.setLocation(coords.longitude, coords.latitude, coords.accuracy);
      pick(coords.longitude, coords.latitude);
      follow(true);
      say(texts.accuracy.replace('%1', String(Math.round(coords.accuracy))));
      document.body.dataset.location = 'found';
    }, (error) => {
      say(error.code === error.PERMISSION_DENIED ? texts.locationRefused : texts.noFix);
      document.body.dataset.location = 'failed';
    }, { enableHighAccuracy: true, timeout: 30000, maximumAge: 0 });
  });

  // "Copy link": the address, which names the current code.
  document.querySelector('[data-control="CopyLink"]').addEventListener('click', () => {
    navigator.clipboard.writeText(location.href).then(() => say(texts.linkCopied),
                                                      () => say(texts.cannotCopy));
  });

  // A batch's positions, and the view fitted to them.
  document.addEventListener('miralto-positions', ({ detail }) => {
    map.setPoints(detail);
    canvas.dataset.points = map.pointCount();
    redraw();
  });

  const state = { map, redraw, paint, lastDraw: 0, firstMap: null };
  window.miraltoMap = state;

  // A link to a position: its code in the code box, then ← and ↓, the map centred on it. A code
  // the decoder refuses is told as the window tells it, and the page goes on.
  const fragment = (() => {
    try {
      return decodeURIComponent(location.hash.slice(1));
    } catch (e) {
      return location.hash.slice(1);
    }
  })();
  if (fragment) {
    const box = elements.get('Text4');
    box.value = fragment;
    model.setText('Text4', fragment);
    elements.get('Command4').click();
    if (!window.miraltoLastReport.failure) {
      elements.get('Command2').click();
      follow(true);
    }
  } else {
    follow(false);
  }
  document.body.dataset.map = 'ready';
}
