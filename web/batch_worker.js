// Converts a batch off the page's thread: the input read a block at a time, the next block read
// while this one converts, the output kept as blocks of bytes for the page to download. Where the
// browser offers more than one core, the input is cut at records' ends into parts that workers of
// their own (this same script) convert at once, and their outputs are joined here in input order,
// as miralto-cli's threads do: the same bytes.
'use strict';

// The module is fetched with each conversion's worker where no service worker keeps it (plain HTTP
// on an intranet): one that cannot be fetched is told to the page as such, for a rejected promise
// of a worker never reaches the page's onerror and the page would wait for ever.
let ready;
try {
  importScripts('miralto.js');
  ready = Miralto();
} catch (e) {
  ready = Promise.reject(e);
}
ready.catch(() => {});  // awaited by the conversion, not an unhandled rejection before it

// The module, or null once the page (or the converting worker) is told it could not be had.
async function moduleOrUnavailable() {
  try {
    return await ready;
  } catch (e) {
    postMessage({ unavailable: true });
    return null;
  }
}

const kBlock = 1 << 20;
// Parts converted or converting at once, per worker: enough to keep every worker busy while one
// part takes longer, few enough to bound the memory.
const kPartsAhead = 2;

let lastReport = 0;
function report(done, size) {
  const now = Date.now();
  if (now - lastReport > 100) {
    // An empty file is done at once, not 0 / 0, which the progress bar refuses.
    postMessage({ progress: size > 0 ? Math.min(done, size) / size : 1 });
    lastReport = now;
  }
}

async function convertLines(module, options, input, blockSize) {
  const batch = new module.Batch(options);
  const chunks = [batch.begin()];
  const read = (start) => input.slice(start, start + blockSize).arrayBuffer();
  let next = read(0);
  for (let start = 0; start < input.size; start += blockSize) {
    const block = new Uint8Array(await next);
    next = read(start + blockSize);
    batch.block(block.length).set(block);
    chunks.push(batch.feedBlock());
    report(start + blockSize, input.size);
  }
  chunks.push(batch.finish());
  const result = { chunks, ok: batch.ok(), lines: batch.lines(), positions: batch.positions() };
  batch.delete();
  return result;
}

// Whether the options' output can be joined from parts (not a picture fitted to every record).
function splits(module, options) {
  const batch = new module.Batch(options);
  try {
    return batch.splits();
  } finally {
    batch.delete();
  }
}

const lineEnds = (bytes) => {
  let count = 0;
  for (let i = bytes.indexOf(10); i !== -1; i = bytes.indexOf(10, i + 1)) ++count;
  return count;
};

const lengthOf = (pieces) => pieces.reduce((n, piece) => n + piece.length, 0);

// `target` (a typed array) filled with the pieces one after the other, as far as it holds them.
function fill(target, pieces) {
  let at = 0;
  for (const piece of pieces) {
    if (at === target.length) break;
    const taken = piece.subarray(0, target.length - at);
    target.set(taken, at);
    at += taken.length;
  }
  return target;
}

// The input in parts cut at records' ends, each converted by one of `count` part workers; the same
// result as convertLines.
async function convertInParts(module, options, input, blockSize, count) {
  const document = new module.Batch(options);
  const cutter = new module.RecordCutter(options);
  const separator = document.separator();
  const workers = [];
  try {
    const idle = [];
    const converted = new Map();  // sequence → the part's output, until those before it are joined
    let failure = null;
    let wake = () => {};
    const changed = () => new Promise((resolve) => { wake = resolve; });
    for (let i = 0; i < count; ++i) {
      const worker = { worker: new Worker('batch_worker.js'), knowsHeader: false };
      worker.worker.onmessage = ({ data }) => {
        if (data.unavailable) failure = failure || { unavailable: true };
        else if (data.error !== undefined) failure = failure || { error: data.error };
        else {
          converted.set(data.sequence, data);
          idle.push(worker);
        }
        wake();
      };
      // Its script could not be fetched, as the module's failures it tells itself.
      worker.worker.onerror = (event) => {
        event.preventDefault();  // told here, not again as this worker's own failure
        failure = failure || { unavailable: true };
        wake();
      };
      workers.push(worker);
      idle.push(worker);
    }

    const chunks = [document.begin()];
    const positions = [];
    let ok = true;
    let recordsBefore = false;
    let joined = 0;  // parts
    let joinedBytes = 0;
    const join = () => {
      for (let part; (part = converted.get(joined)) !== undefined; ++joined) {
        converted.delete(joined);
        if (part.output.length > 0) {
          // Each chunk is handed to the page with its own memory: no two share one.
          if (recordsBefore && separator.length > 0) chunks.push(separator.slice());
          chunks.push(part.output);
          recordsBefore = true;
        }
        ok = ok && part.ok;
        if (part.positions.length > 0) positions.push(part.positions);
        joinedBytes += part.size;
        report(joinedBytes, input.size);
      }
    };
    const waitFor = async (condition) => {
      for (;;) {
        join();
        if (failure) throw failure;
        if (condition()) return;
        await changed();
      }
    };

    let sequence = 0;
    let lines = 0;  // line ends before the next part
    let header = null;
    const send = async (pieces) => {
      await waitFor(() => idle.length > 0 && sequence - joined < kPartsAhead * count);
      if (sequence === 0 && options.header) {
        const first = cutter.first();
        header = fill(new Uint8Array(first >= 0 ? first : lengthOf(pieces)), pieces);
      }
      const worker = idle.shift();
      const message = { options, pieces, number: lines, sequence, size: lengthOf(pieces) };
      for (const piece of pieces) lines += lineEnds(piece);
      if (header && !worker.knowsHeader) {
        message.header = header;
        worker.knowsHeader = true;
      }
      worker.worker.postMessage(message, pieces.map((piece) => piece.buffer));
      ++sequence;
    };

    let pending = [];  // bytes read after the last record's end
    let last = 10;  // the input's last byte
    const read = (start) => input.slice(start, start + blockSize).arrayBuffer();
    let next = read(0);
    for (let start = 0; start < input.size; start += blockSize) {
      const block = new Uint8Array(await next);
      next = read(start + blockSize);
      if (block.length > 0) last = block[block.length - 1];
      cutter.block(block.length).set(block);
      const end = cutter.next();
      if (end < 0) {
        pending.push(block);
        continue;
      }
      // The rest is copied: the part's bytes go to its worker with their memory.
      const rest = end < block.length ? [block.slice(end)] : [];
      await send([...pending, block.subarray(0, end)]);
      pending = rest;
    }
    if (pending.length > 0) await send(pending);
    await waitFor(() => joined === sequence);
    chunks.push(document.finish());
    lines += last === 10 ? 0 : 1;
    return { chunks, ok, lines, positions: fill(new Float64Array(lengthOf(positions)), positions) };
  } finally {
    for (const { worker } of workers) worker.terminate();
    document.delete();
    cutter.delete();
  }
}

// A part worker: converts the parts the converting worker sends, the header record learnt first.
let partBatch = null;
async function convertPart({ options, pieces, number, sequence, size, header }) {
  const module = await moduleOrUnavailable();
  if (!module) return;
  try {
    if (!partBatch) partBatch = new module.Batch(options);
    if (header) {
      partBatch.block(header.length).set(header);
      partBatch.feedHeader();
    }
    fill(partBatch.block(size), pieces);
    const { output, ok, positions } = partBatch.feedPart(number);
    postMessage({ sequence, output, ok, positions, size }, [output.buffer, positions.buffer]);
  } catch (e) {
    postMessage({ sequence, error: e instanceof Error ? e.message : String(e) });
  }
}

// A FeatureCollection is read by the module as a stream, pulled from the file as it goes.
function convertCollection(module, options, input, language) {
  const reader = new FileReaderSync();
  const chunks = [];
  let at = 0;
  // A file that cannot be read (gone, changed) is a read error of the stream: -1.
  let readError = null;
  const read = (view) => {
    try {
      const bytes = new Uint8Array(reader.readAsArrayBuffer(input.slice(at, at + view.length)));
      view.set(bytes);
      at += bytes.length;
      report(at, input.size);
      return bytes.length;
    } catch (e) {
      readError = e.message;
      return -1;
    }
  };
  const write = (view) => { chunks.push(view.slice()); };
  const { ok, error } = module.convertGeoJson(options, read, write, language);
  return { chunks, ok, error: readError || error, lines: null };
}

onmessage = async ({ data }) => {
  if (data.pieces) {
    convertPart(data);
    return;
  }
  const { options, input, language } = data;
  const module = await moduleOrUnavailable();
  if (!module) return;
  lastReport = 0;
  let result;
  try {
    // The page may ask for other blocks and another number of part workers (its address's
    // batch-block and batch-workers).
    const blockSize = data.block > 0 ? data.block : kBlock;
    // No more part workers than parts: each loads a module of its own.
    const count = Math.min(data.workers > 0 ? data.workers : navigator.hardwareConcurrency || 1,
                           Math.ceil(input.size / blockSize));
    if (options.from === 'geojson') {
      result = convertCollection(module, options, input, language);
    } else if (count > 1 && typeof Worker !== 'undefined' && splits(module, options)) {
      result = await convertInParts(module, options, input, blockSize, count);
    } else {
      result = await convertLines(module, options, input, blockSize);
    }
  } catch (e) {
    if (e && e.unavailable) {
      postMessage({ unavailable: true });
      return;
    }
    // The file could not be read, or the module ran out of memory: the page tells why instead of
    // waiting for ever or offering what was converted before as the whole.
    const error = e instanceof Error ? e.message : e && e.error !== undefined ? e.error : String(e);
    result = { chunks: [], ok: false, error, lines: 0 };
  }
  postMessage(result, [...result.chunks, ...(result.positions ? [result.positions] : [])]
    .map((c) => c.buffer));
};
