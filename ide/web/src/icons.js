// The page's line icons (20 × 20 viewBox, drawn in the current colour).
export const svg = (body, extra = "", size = 20) =>
  `<svg width="${size}" height="${size}" viewBox="0 0 20 20" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" ${extra}>${body}</svg>`;

export const ICONS = {
  new: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/><path d="M10 9.5v5M7.5 12h5"/>'),
  open: svg('<path d="M2.5 5.5v10h13l2-7h-13l-2 7"/><path d="M2.5 5.5v-2h5l1.5 2h6v3"/>'),
  save: svg('<path d="M3.5 3.5h10l3 3v10h-13z"/><path d="M6.5 3.5v4h6v-4"/><rect x="6" y="11" width="8" height="5.5"/>'),
  saveAs: svg('<path d="M3.5 3.5h10l3 3v4"/><path d="M3.5 3.5v13h6"/><path d="M6.5 3.5v4h6v-4"/><path d="M12 16.5l4.5-4.5 1.5 1.5-4.5 4.5H12z"/>'),
  designer: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M2.5 7h15M7 7v9.5"/>'),
  undo: svg('<path d="M7 5L3.5 8.5 7 12"/><path d="M3.5 8.5h8a4.5 4.5 0 0 1 0 9H9"/>'),
  redo: svg('<path d="M13 5l3.5 3.5L13 12"/><path d="M16.5 8.5h-8a4.5 4.5 0 0 0 0 9H11"/>'),
  run: svg('<path d="M6 4l10 6-10 6z" fill="var(--success)" stroke="var(--success)"/>', 'class="icon-run"'),
  build: svg('<path d="M11.5 3.5l5 5-2 2-5-5z"/><path d="M10.5 7.5l-7 7 2 2 7-7"/>', 'class="icon-build"'),
  search: svg('<circle cx="8.5" cy="8.5" r="5"/><path d="M12.5 12.5l4.5 4.5"/>'),
  explorer: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M7.5 3.5v13"/>'),
  output: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M2.5 12h15"/>'),
  vars: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M12.5 3.5v13"/>'),
  // The output panel's and the explorer's buttons and rows: line icons, as
  // emoji show as empty boxes where no emoji font is installed.
  stop: svg('<rect x="5" y="5" width="10" height="10" rx="1.5" fill="currentColor"/>', "", 14),
  browser: svg('<circle cx="10" cy="10" r="7"/><path d="M3 10h14M10 3c-2.5 2-2.5 12 0 14M10 3c2.5 2 2.5 12 0 14"/>', "", 14),
  maximise: svg('<path d="M3.5 7.5v-4h4M12.5 3.5h4v4M16.5 12.5v4h-4M7.5 16.5h-4v-4"/>', "", 14),
  collapse: svg('<path d="M5 8l5 5 5-5"/>', "", 14),
  fileNew: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/><path d="M10 9.5v5M7.5 12h5"/>', "", 16),
  folderNew: svg('<path d="M2.5 5.5v10h15v-8h-8l-1.5-2z"/><path d="M10 9v5M7.5 11.5h5"/>', "", 16),
  folderOpen: svg('<path d="M2.5 5.5v10h13l2-7h-13l-2 7"/><path d="M2.5 5.5v-2h5l1.5 2h6v3"/>', "", 16),
  folder: svg('<path d="M2.5 5.5v10h15v-8h-8l-1.5-2z"/>', 'class="icon-folder"', 14),
  folderExpanded: svg('<path d="M2.5 5.5v10h13l2-7h-13l-2 7"/><path d="M2.5 5.5v-2h5l1.5 2h6v3"/>', 'class="icon-folder"', 14),
  file: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/>', "", 14),
  fileCode: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/><path d="M8.5 10l-2 2 2 2M11.5 10l2 2-2 2"/>', 'class="icon-code"', 14),
  fileDesign: svg('<rect x="3" y="3.5" width="14" height="13" rx="1.5"/><path d="M3 7h14M7.5 7v9.5"/>', 'class="icon-design"', 14),
  fileData: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/><path d="M8 10h4M8 13h4"/>', "", 14),
  rename: svg('<path d="M4 16l1-4 8.5-8.5 3 3L8 15z"/><path d="M11.5 5.5l3 3"/>', "", 14),
  trash: svg('<path d="M4 6h12M8 6V4h4v2M6 6l1 10.5h6L14 6"/>', "", 14),
  lock: svg('<rect x="4.5" y="9" width="11" height="8" rx="1.5"/><path d="M7 9V6.5a3 3 0 0 1 6 0V9"/>', "", 12),
};
