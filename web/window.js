// The window: built from the control table, every typed text and click forwarded to the form model,
// and what it reports shown. The page's own few texts follow the browser's language, as the
// model's failures do; they come from the translation file as the windows' do.
'use strict';

const miraltoReady = Miralto();

miraltoReady.then((module) => {
  const language = module.isChinese(navigator.language || '') ? 'zh' : 'en';
  const texts = module.pageTexts(language);
  document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }

  const form = document.getElementById('form');
  const size = module.clientSize();
  const scaleToScreen = () => {
    // Twice the design size where there is room, never wider than the screen (a phone).
    const room = (document.querySelector('main').clientWidth - 4) / size.width;
    form.style.setProperty('--scale', Math.max(0.8, Math.min(2, room)).toFixed(3));
  };
  form.style.setProperty('--client-width', size.width);
  form.style.setProperty('--client-height', size.height);
  scaleToScreen();
  window.addEventListener('resize', scaleToScreen);

  const model = new module.Window();
  const elements = new Map();
  // Controls are created in the table's order, which is the tab order.
  for (const row of module.controls()) {
    const element = document.createElement(
      row.kind === 'text' ? 'input' : row.kind === 'button' ? 'button' : 'span');
    element.dataset.control = row.name;
    element.setAttribute('aria-label', language === 'zh' ? row.roleZh : row.role);
    const pixels = (twips) => Math.trunc(twips / size.twipsPerPixel);
    element.style.setProperty('--left', pixels(row.left));
    element.style.setProperty('--top', pixels(row.top));
    element.style.setProperty('--width', pixels(row.width));
    element.style.setProperty('--height', pixels(row.height));
    if (row.kind === 'text') {
      element.type = 'text';
      element.value = row.text;
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.addEventListener('input', () => model.setText(row.name, element.value));
    } else if (row.kind === 'button') {
      element.type = 'button';
      element.textContent = row.text;
      element.addEventListener('click', () => {
        const report = model.click(row.name);
        show(report);
        if (report.saved) document.dispatchEvent(new Event('miralto-corrections'));
      });
    } else {
      element.textContent = row.text;
    }
    form.appendChild(element);
    elements.set(row.name, element);
  }

  // A caption is never cut: each label takes the place and the inset the form gives the width
  // its caption measures, as the desktop windows' labels do.
  const scale = Number(form.style.getPropertyValue('--scale'));
  for (const [name, element] of elements) {
    if (element.tagName !== 'SPAN') continue;
    element.style.width = 'auto';
    const captionWidth = Math.ceil(element.getBoundingClientRect().width / scale);
    element.style.width = '';
    const place = module.labelPlace(name, captionWidth);
    element.style.setProperty('--left', place.left);
    element.style.setProperty('--width', place.width);
    element.style.paddingLeft = `calc(${place.inset} * var(--scale) * 1px)`;
  }

  const dialog = document.getElementById('failure');
  function show(report) {
    for (const [control, text] of report.writes) elements.get(control).value = text;
    // What the model reported last, for the page's tests.
    window.miraltoLastReport = report;
    if (report.failure) {
      document.getElementById('failure-text').textContent = report.failure[language];
      dialog.showModal();
    }
    // The map follows the fields.
    document.dispatchEvent(new CustomEvent('miralto-report', { detail: report }));
  }

  const note = document.getElementById('storage-note');
  try {
    const probe = 'miralto/probe';
    localStorage.setItem(probe, '1');
    localStorage.removeItem(probe);
  } catch (e) {
    note.textContent = texts.noStorage;
    note.hidden = false;
  }

  show(model.formLoad());
  elements.get('Text3(0)').focus();
  window.miraltoWindow = { module, model, texts, language, elements, show };
  document.body.dataset.ready = 'window';
  document.dispatchEvent(new Event('miralto-window'));

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
});
