// The batch panel: lines pasted or a file read locally, the batch converter's options, and the
// conversion in a worker, so that a million lines leave the page responsive.
'use strict';

miraltoReady.then((module) => {
  const $ = (id) => document.getElementById(id);
  const language = navigator.language || '';
  const texts = module.pageTexts(language);
  const tables = module.batchTables();
  const commandSelect = $('batch-command');
  for (const command of tables.commands) {
    commandSelect.add(new Option(`${command.name} (${command.button})`, command.name));
  }
  const fromSelect = $('batch-from');
  for (const format of tables.formats) {
    if (format.readable) fromSelect.add(new Option(format.name, format.name));
  }
  const toSelect = $('batch-to');
  for (const format of tables.formats) toSelect.add(new Option(format.name, format.name));
  const recordOptions = ['batch-csv', 'batch-columns', 'batch-header', 'batch-append',
                         'batch-order', 'batch-comment'];

  // Only the choices that go together, as the converter's own check lets them through: --dd with
  // decode, maps where the command writes a position, and a GeoJSON input with the commands that
  // read one, its features for records.
  function followChoices() {
    let choices = module.batchChoices(fromSelect.value, commandSelect.value);
    for (const option of commandSelect.options) {
      option.disabled = !choices.commands.includes(option.value);
    }
    if (commandSelect.selectedOptions[0].disabled) {
      commandSelect.value = choices.commands[0];
      choices = module.batchChoices(fromSelect.value, commandSelect.value);
    }
    $('batch-dd').disabled = !choices.dd;
    if (!choices.dd) $('batch-dd').checked = false;
    for (const option of toSelect.options) option.disabled = !choices.to.includes(option.value);
    if (toSelect.selectedOptions[0].disabled) toSelect.value = 'text';
    for (const id of recordOptions) {
      const element = $(id);
      element.disabled = !choices.records;
      if (choices.records) continue;
      if (element.type === 'checkbox') element.checked = false;
      else if (element.tagName === 'SELECT') element.selectedIndex = 0;
      else element.value = '';
    }
  }
  commandSelect.addEventListener('change', followChoices);
  fromSelect.addEventListener('change', followChoices);
  followChoices();

  function storedCorrections() {
    const model = window.miraltoWindow && window.miraltoWindow.model;
    if (!model) return;
    const [lon, lat] = model.corrections();
    $('batch-correction-lon').value = lon;
    $('batch-correction-lat').value = lat;
  }
  // The window's corrections, as the command line takes the correction file's by default: those
  // kept when the page opened, and each saved since at once, as miralto-cli reads the file anew
  // on every run.
  storedCorrections();
  document.addEventListener('miralto-window', storedCorrections);
  document.addEventListener('miralto-corrections', storedCorrections);

  // The options as the command line takes them, one not given (or disabled) left out.
  function options() {
    const given = (id, value) => ($(id).disabled || value === '' ? undefined : value);
    const columns = given('batch-columns', $('batch-columns').value.trim());
    return {
      from: fromSelect.value,
      command: commandSelect.value,
      to: toSelect.value,
      dd: $('batch-dd').checked,
      lenient: $('batch-lenient').checked,
      csv: $('batch-csv').checked,
      columns: columns === undefined ? undefined : columns.split(','),
      header: $('batch-header').checked,
      append: $('batch-append').checked,
      order: given('batch-order', $('batch-order').value),
      commentDelimiter: given('batch-comment', $('batch-comment').value),
      correction: `${$('batch-correction-lon').value},${$('batch-correction-lat').value}`,
    };
  }

  // The output's first 64 KiB as text, as the downloaded file reads.
  function preview(chunks) {
    const bytes = new Uint8Array(64 * 1024);
    let at = 0;
    for (const chunk of chunks) {
      const part = chunk.subarray(0, bytes.length - at);
      bytes.set(part, at);
      at += part.length;
      if (at === bytes.length) break;
    }
    return new TextDecoder().decode(bytes.subarray(0, at));
  }

  let worker = null;
  let url = null;
  // A worker made as soon as the panel is given lines or a file, its module loading while the user
  // sets the options: the conversion then starts at once, not after the module's start.
  let spare = null;
  const prepare = () => {
    if (spare) return;
    const made = new Worker('batch_worker.js');
    // Its script could not be fetched: the conversion makes a worker of its own, whose failure it
    // sees, as this one's came before anyone listened.
    made.onerror = () => {
      if (spare === made) spare = null;
    };
    spare = made;
  };
  $('batch-lines').addEventListener('input', prepare);
  $('batch-file').addEventListener('change', prepare);
  $('batch-convert').addEventListener('click', () => {
    const chosen = options();
    const problem = module.batchProblem(chosen, language);
    const status = $('batch-status');
    // An earlier conversion's download is gone before anything else is said, so that it is never
    // taken for the result of these options.
    if (worker) worker.terminate();
    worker = null;
    if (url) URL.revokeObjectURL(url);
    url = null;
    const download = $('batch-download');
    download.hidden = true;
    $('batch-preview').textContent = '';
    $('batch-progress').value = 0;
    if (problem) {
      status.textContent = problem;
      document.body.dataset.batch = 'refused';
      return;
    }
    const file = $('batch-file').files[0];
    const input = file || new Blob([$('batch-lines').value]);
    status.textContent = texts.converting;
    document.body.dataset.batch = 'running';
    worker = spare || new Worker('batch_worker.js');
    spare = null;
    const fail = (text) => {
      status.textContent = text;
      document.body.dataset.batch = 'failed';
      worker.terminate();
      worker = null;
    };
    worker.onmessage = ({ data }) => {
      if (data.progress !== undefined) {
        $('batch-progress').value = data.progress;
        return;
      }
      if (data.unavailable) {
        fail(texts.unavailable);
        return;
      }
      if (data.error) {
        fail(data.error);
        return;
      }
      const { extension, mediaType } = tables.formats.find((f) => f.name === chosen.to);
      const output = new Blob(data.chunks, { type: mediaType });
      url = URL.createObjectURL(output);
      download.href = url;
      download.download = `miralto-${chosen.command}.${extension}`;
      download.hidden = false;
      $('batch-progress').value = 1;
      const converted = data.lines === null ? texts.featuresConverted
                                            : texts.linesConverted.replace('%1', data.lines);
      status.textContent = data.ok ? converted : texts.someFailed.replace('%1', converted);
      $('batch-preview').textContent = preview(data.chunks);
      document.body.dataset.batch = 'done';
      // The map draws the records' positions once the result shows: a million of them hold the
      // page's thread for a quarter of a second.
      if (data.positions) {
        setTimeout(() => document.dispatchEvent(
          new CustomEvent('miralto-positions', { detail: data.positions })));
      }
      worker.terminate();
      worker = null;
    };
    // The worker's own script could not be fetched: the module's failures it tells itself.
    worker.onerror = () => fail(texts.unavailable);
    // The page's address may set the size of the blocks read and the number of workers that
    // convert at once (?batch-block=BYTES&batch-workers=N): by default a mebibyte and every core.
    const address = new URLSearchParams(location.search);
    worker.postMessage({ options: chosen, input, language,
                         block: Number(address.get('batch-block')) || 0,
                         workers: Number(address.get('batch-workers')) || 0 });
  });
});
