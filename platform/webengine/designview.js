// Editing scripts of the design view. They run in their own world, apart
// from the page (whose scripts never run), and talk to the host over the web
// channel: after each selection or content change they push a snapshot of
// every command status; the HTML goes out debounced, or at once on request.
(function () {
'use strict';
if (window.__dvx) return;

const S = {
    sample: null, sampleRange: null,
    page: (/#dvx-(\d+)$/.exec(location.href) || [0, -1])[1] | 0,
    host: null, keys: 0, flushKeys: 0, menuClicks: 0, seq: 0, version: 0, dirty: false, ready: false,
    pushTimer: 0, htmlTimer: 0, observer: null,
    showBorders: false, showDetails: false,
    locks: new WeakSet(), undo: [], redo: [], nativeEdits: 0, applying: false,
    sheet: null,
};

const BLOCK_FORMATS = [
    ['Normal', 'p'], ['Formatted', 'pre'], ['Address', 'address'],
    ['Heading 1', 'h1'], ['Heading 2', 'h2'], ['Heading 3', 'h3'],
    ['Heading 4', 'h4'], ['Heading 5', 'h5'], ['Heading 6', 'h6'],
    ['Numbered List', 'ol'], ['Bulleted List', 'ul'],
    ['Definition Term', 'dt'], ['Definition', 'dd'], ['Normal (DIV)', 'div'],
];
const CONTROL_TAGS = new Set(['IMG', 'TABLE', 'HR', 'INPUT', 'SELECT', 'TEXTAREA', 'BUTTON',
    'OBJECT', 'EMBED', 'IFRAME', 'VIDEO', 'AUDIO', 'CANVAS']);

// ---- selection helpers ------------------------------------------------------

function sel() { return document.getSelection(); }
function range() { const s = sel(); return s && s.rangeCount ? s.getRangeAt(0) : null; }
function elementOf(node) { return node && node.nodeType === 1 ? node : (node ? node.parentElement : null); }
function inBody(node) { return !!(document.body && node && document.body.contains(node)); }
function editable() { const r = range(); return !!(r && document.designMode === 'on' && inBody(r.startContainer)); }
function collapsed() { const r = range(); return !r || r.collapsed; }

function selectedElement() {
    const r = range();
    if (!r || r.startContainer !== r.endContainer || r.startContainer.nodeType !== 1) return null;
    if (r.endOffset !== r.startOffset + 1) return null;
    const node = r.startContainer.childNodes[r.startOffset];
    return node && node.nodeType === 1 ? node : null;
}
function isAbsolute(el) { return !!el && getComputedStyle(el).position === 'absolute'; }
function controlElement() {
    const el = selectedElement();
    return el && (CONTROL_TAGS.has(el.tagName) || isAbsolute(el)) ? el : null;
}
function selectionKind() {
    if (!range() || !editable()) return 'None';
    if (controlElement()) return 'Control';
    return collapsed() ? 'None' : 'Text';
}
function positionTarget() {
    const control = controlElement();
    if (control) return control;
    const r = range();
    for (let el = r ? elementOf(r.startContainer) : null; el && el !== document.body; el = el.parentElement)
        if (isAbsolute(el)) return el;
    return null;
}

// The text nodes of a selection, up to a limit: the mixed states of a huge
// selection are judged by its first hundred runs of text, so that a
// select-all on a big page still answers at once.
const SAMPLE_LIMIT = 100;
function textNodes(r) {
    if (S.sample && r === S.sampleRange) return S.sample;
    const out = [];
    if (!r || r.collapsed) return out;
    const root = r.commonAncestorContainer;
    if (root.nodeType === 3) return root.data.trim() ? [root] : [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    if (r.startContainer.nodeType === 3) walker.currentNode = r.startContainer;
    else if (r.startContainer.childNodes[r.startOffset]) walker.currentNode = r.startContainer.childNodes[r.startOffset];
    for (let n = walker.currentNode.nodeType === 3 ? walker.currentNode : walker.nextNode(); n && out.length < SAMPLE_LIMIT;
         n = walker.nextNode()) {
        if (!r.intersectsNode(n)) { if (out.length) break; continue; }
        if (n.data.trim()) out.push(n);
    }
    return out;
}

function tri(command, test) {
    if (!editable()) return 1;
    const nodes = textNodes(range());
    if (!nodes.length) return document.queryCommandState(command) ? 7 : 3;
    let yes = 0;
    for (const n of nodes) if (test(n.parentElement)) ++yes;
    return yes === 0 ? 3 : yes === nodes.length ? 7 : 11;
}
function isBold(el) { return parseInt(getComputedStyle(el).fontWeight, 10) >= 600; }
function isItalic(el) { const s = getComputedStyle(el).fontStyle; return s === 'italic' || s === 'oblique'; }
function isUnderlined(el) {
    for (; el; el = el.parentElement)
        if (getComputedStyle(el).textDecorationLine.includes('underline')) return true;
    return false;
}

function firstFamily(value) {
    return String(value || '').split(',')[0].trim().replace(/^["']|["']$/g, '');
}
function mixed(values) { return new Set(values).size > 1; }
function nodeValues(fn) { return textNodes(range()).map(n => fn(n.parentElement)); }

function blockFormatOf(node) {
    for (let el = elementOf(node); el && el !== document.body; el = el.parentElement) {
        const tag = el.tagName.toLowerCase();
        if (tag === 'li') {
            const list = el.closest('ol,ul');
            return list && list.tagName === 'OL' ? 'Numbered List' : 'Bulleted List';
        }
        if (tag === 'td' || tag === 'th') break;
        const entry = BLOCK_FORMATS.find(e => e[1] === tag && tag !== 'ol' && tag !== 'ul');
        if (entry) return entry[0];
    }
    return 'Normal';
}
function blockFormat() {
    const r = range();
    return r ? blockFormatOf(r.startContainer) : '';
}

function colorNumber(css) {
    const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*([\d.]+))?\)/.exec(String(css || ''));
    if (!m || (m[4] !== undefined && parseFloat(m[4]) === 0)) return -1;
    return (+m[1]) | (+m[2] << 8) | (+m[3] << 16);
}

function cellAt(node) { const el = elementOf(node); return el ? el.closest('td,th') : null; }
function selectedCells() {
    const r = range();
    if (!r) return [];
    const first = cellAt(r.startContainer);
    if (!first) return [];
    const table = first.closest('table');
    const cells = [...table.querySelectorAll('td,th')].filter(c => c.closest('table') === table && r.intersectsNode(c));
    return cells.length ? cells : [first];
}

// ---- statuses ---------------------------------------------------------------

function statuses() {
    const ed = editable();
    const on = ed ? 3 : 1;
    const hasRange = ed && !collapsed();
    const st = {};
    st[5000] = tri('bold', isBold);
    st[5023] = tri('italic', isItalic);
    st[5048] = tri('underline', isUnderlined);
    st[5002] = range() && !collapsed() ? 3 : 1;
    st[5003] = hasRange ? 3 : 1;
    st[5004] = hasRange ? 3 : 1;
    st[5032] = on;
    st[5049] = (S.undo.length && S.undo[S.undo.length - 1].mark === S.nativeEdits) || document.queryCommandEnabled('undo') ? 3 : 1;
    st[5033] = (S.redo.length && S.redo[S.redo.length - 1].mark === S.nativeEdits) || document.queryCommandEnabled('redo') ? 3 : 1;
    st[5008] = 3;
    st[5009] = on;
    st[5010] = on;
    st[5016] = on;
    st[5017] = on;
    st[5018] = on;
    st[5031] = on;
    st[5034] = on;
    st[5035] = document.body ? 3 : 1;
    st[5042] = on;
    st[5046] = on;
    st[5012] = 3;
    st[5043] = on;
    st[5044] = on;
    st[5045] = on;
    for (const [id, cmd] of [[5024, 'justifyCenter'], [5025, 'justifyLeft'], [5026, 'justifyRight'],
                             [5030, 'insertOrderedList'], [5051, 'insertUnorderedList']])
        st[id] = ed ? (queryState(cmd) ? 7 : 3) : 1;
    st[5011] = ed ? (mixed(nodeValues(el => blockFormatOf(el))) ? 11 : 3) : 1;
    st[5013] = ed ? (mixed(nodeValues(el => firstFamily(getComputedStyle(el).fontFamily))) ? 11 : 3) : 1;
    st[5014] = ed ? (mixed(nodeValues(el => getComputedStyle(el).fontSize)) ? 11 : 3) : 1;
    const r = range();
    const linkEl = r ? elementOf(r.startContainer) : null;
    const inLink = ed && !!((linkEl && linkEl.closest('a[href]')) ||
        (!collapsed() && textNodes(r).some(n => n.parentElement.closest('a[href]'))));
    st[5050] = inLink ? 3 : 1;
    st[5022] = on;
    const inCell = ed && !!(r && cellAt(r.startContainer));
    for (const id of [5019, 5020, 5021, 5005, 5006, 5007, 5029, 5047]) st[id] = inCell ? 3 : 1;
    const target = ed ? positionTarget() : null;
    const abs = isAbsolute(target);
    st[5028] = target ? (abs ? 7 : 3) : 1;
    for (const id of [5036, 5037, 5038, 5039, 5040, 5041]) st[id] = abs ? 3 : 1;
    st[5027] = abs ? (S.locks.has(target) ? 7 : 3) : 1;
    return st;
}

// The engine's own answers walk the whole selection; for a selection bigger
// than the sample they come from where the selection starts instead.
function bigSelection() {
    const r = range();
    return !!r && !r.collapsed && textNodes(r).length >= SAMPLE_LIMIT;
}
function startElement() {
    const nodes = textNodes(range());
    return nodes.length ? nodes[0].parentElement : elementOf(range().startContainer);
}
const LEGACY_SIZES = [10, 13, 16, 18, 24, 32, 48];
function queryState(cmd) {
    if (!bigSelection()) return document.queryCommandState(cmd);
    const el = startElement();
    const align = getComputedStyle(el).textAlign;
    const list = el.closest('ol,ul');
    switch (cmd) {
    case 'justifyCenter': return align === 'center';
    case 'justifyLeft': return align === 'left' || align === 'start';
    case 'justifyRight': return align === 'right' || align === 'end';
    case 'insertOrderedList': return !!list && list.tagName === 'OL';
    case 'insertUnorderedList': return !!list && list.tagName === 'UL';
    }
    return false;
}
function queryValue(cmd) {
    if (!bigSelection()) return document.queryCommandValue(cmd);
    const style = getComputedStyle(startElement());
    switch (cmd) {
    case 'fontName': return style.fontFamily;
    case 'foreColor': return style.color;
    case 'backColor': return style.backgroundColor;
    case 'fontSize': {
        const px = parseFloat(style.fontSize);
        let best = 0;
        LEGACY_SIZES.forEach((v, i) => { if (Math.abs(v - px) < Math.abs(LEGACY_SIZES[best] - px)) best = i; });
        return String(best + 1);
    }
    }
    return '';
}

function snapshot() {
    S.sampleRange = range();
    S.sample = null;
    S.sample = textNodes(S.sampleRange);
    try { return takeSnapshot(); } finally { S.sample = null; S.sampleRange = null; }
}
function takeSnapshot() {
    const ed = editable();
    const size = parseInt(queryValue('fontSize'), 10);
    return {
        page: S.page, seq: S.seq, keys: S.keys, menuClicks: S.menuClicks, version: S.version, dirty: S.dirty,
        kind: selectionKind(), status: statuses(),
        block: ed ? blockFormat() : '',
        font: ed ? firstFamily(queryValue('fontName')) : '',
        size: ed && size > 0 ? size : 0,
        fore: ed ? colorNumber(queryValue('foreColor')) : -1,
        back: ed ? colorNumber(queryValue('backColor')) : -1,
        href: (() => { const r = range(); const a = r && elementOf(r.startContainer); const l = a && a.closest('a[href]'); return l ? l.getAttribute('href') : ''; })(),
    };
}

function pushSnapshot() {
    S.pushTimer = 0;
    if (S.host && S.ready) {
        let snap;
        try {
            snap = snapshot();
        } catch (e) {
            // still confirm what arrived, with nothing available
            snap = { page: S.page, seq: S.seq, keys: S.keys, menuClicks: S.menuClicks, version: S.version, dirty: S.dirty,
                     kind: 'None', status: {}, block: '', font: '', size: 0, fore: -1, back: -1, href: '' };
        }
        S.host.snapshot(snap);
    }
    if (S.flushKeys && S.keys >= S.flushKeys) {
        // the keys the host waits for have all been typed in: send at once
        S.flushKeys = 0;
        pushHtml();
    }
}
// A task of our own, after the event at hand and its default action (a
// typed character is in the page by then). Timers would do, but the engine
// slows them down in pages it thinks are not on screen.
const tasks = new MessageChannel();
tasks.port1.onmessage = () => pushSnapshot();
function schedule() {
    if (!S.pushTimer) { S.pushTimer = 1; tasks.port2.postMessage(0); }
}

// ---- the HTML ---------------------------------------------------------------

function doctypeText(n) {
    let t = '<!DOCTYPE ' + n.name;
    if (n.publicId) t += ' PUBLIC "' + n.publicId + '"';
    if (n.systemId) t += (n.publicId ? '' : ' SYSTEM') + ' "' + n.systemId + '"';
    return t + '>';
}
function serialize() {
    const parts = [];
    for (const n of document.childNodes) {
        if (n.nodeType === 10) parts.push(doctypeText(n));
        else if (n.nodeType === 8) parts.push('<!--' + n.data + '-->');
        else if (n.nodeType === 1) parts.push(n.outerHTML);
    }
    const html = parts.join('\n') + '\n';
    if (!S.marked) return html;
    // the markers of server blocks go back to the comments they stand for
    return html.replace(MARKER_HTML, (whole, attributes) => {
        const token = /data-dvx="(dvx:[0-9a-f]+:\d+:[a-z]+)"/.exec(attributes);
        return token ? '<!--' + token[1] + '-->' : '';   // a mark that lost its block: nothing
    });
}

// ---- server blocks shown in the text ----------------------------------------
// (the marks themselves are made while the page is read, by the early script)

const MARKER_HTML = /<dvx-server-block((?:\s+[a-z-]+="[^"]*")*)\s*>(?:<\/dvx-server-block>)?/g;
function markBlocks() {
    if (!S.showDetails || !window.__dvxMarkAll) return;
    S.marked = true;
    window.__dvxMarkAll();
    if (S.observer) S.observer.takeRecords();
}

function pushHtml() {
    clearTimeout(S.htmlTimer);
    S.htmlTimer = 0;
    if (S.host && S.ready) S.host.html(serialize(), S.page, S.keys, S.seq, S.version);
}
function changed() {
    S.dirty = true;
    ++S.version;
    schedule();
    clearTimeout(S.htmlTimer);
    S.htmlTimer = setTimeout(pushHtml, 300);
}

// ---- display options --------------------------------------------------------

function applyDisplay() {
    let css = S.showDetails ? 'dvx-server-block { display: inline-block; font: 10px/1.3 monospace; color: #6b4f00; background: #fff1bf;'
            + ' border: 1px solid #d4aa3b; border-radius: 2px; padding: 0 2px; margin: 0 1px; vertical-align: middle; }\n'
            + 'dvx-server-block::before { content: attr(data-kind); }\n' : 'dvx-server-block { display: none; }\n';
    if (S.showBorders)
        css += 'table, td, th { outline: 1px dashed #9a9a9a; outline-offset: -1px; }\n';
    if (S.showDetails)
        css += 'body script, body style, body noscript { display: block; white-space: pre; font: 11px monospace;'
             + ' color: #666; background: #f3f3f3; border: 1px dashed #aaa; margin: 2px 0; }\n'
             + 'a[name]:not([href])::before { content: "\\2693"; color: #888; }\n';
    try {
        if (!S.sheet) { S.sheet = new CSSStyleSheet(); document.adoptedStyleSheets = [S.sheet]; }
        S.sheet.replaceSync(css);
    } catch (e) { /* display options are best effort */ }
}

// ---- own undo for edits made on the nodes themselves --------------------------
// The engine's undo knows only its own commands. An edit made on the page's
// nodes directly (styles, table rows and cells, block formats) keeps the
// changes it made as mutation records, and undo and redo play their opposite;
// the nodes taken out are the same nodes put back, so the engine's own undo
// steps around them still find what they refer to.

const RECORD = { subtree: true, childList: true, attributes: true, characterData: true,
                 attributeOldValue: true, characterDataOldValue: true };

function saveRange() {
    const r = range();
    return r ? [r.startContainer, r.startOffset, r.endContainer, r.endOffset] : null;
}
function restoreRange(saved) {
    if (!saved || !saved[0].isConnected || !saved[2].isConnected) return;
    try { sel().setBaseAndExtent(saved[0], saved[1], saved[2], saved[3]); } catch (e) { /* offsets gone stale */ }
}
// Runs fn, which changes nodes of the page (and only nodes that are in it,
// so that every move is seen); the changes it made, in order.
function recorded(fn) {
    const recorder = new MutationObserver(() => {});
    recorder.observe(document, RECORD);
    S.applying = true;
    let records;
    try {
        fn();
    } finally {
        records = recorder.takeRecords();
        recorder.disconnect();
        if (S.observer) S.observer.takeRecords();
        S.applying = false;
    }
    return records;
}
// The opposite of records, newest first.
function playBack(records) {
    for (let i = records.length - 1; i >= 0; --i) {
        const r = records[i];
        if (r.type === 'attributes') {
            if (r.oldValue === null) r.target.removeAttributeNS(r.attributeNamespace, r.attributeName);
            else if (r.attributeNamespace) r.target.setAttributeNS(r.attributeNamespace, r.attributeName, r.oldValue);
            else r.target.setAttribute(r.attributeName, r.oldValue);
        } else if (r.type === 'characterData') {
            r.target.data = r.oldValue;
        } else {
            for (const n of r.addedNodes) if (n.parentNode === r.target) r.target.removeChild(n);
            for (const n of r.removedNodes) r.target.insertBefore(n, r.nextSibling);
        }
    }
}
function domEdit(fn) {
    const before = saveRange();
    const records = recorded(fn);
    if (!records.length) return;
    S.undo.push({ mark: S.nativeEdits, records, before, after: saveRange() });
    S.redo = [];
    changed();
}
function styleEdit(changes) {   // [[el, newStyleOrNull], ...]
    domEdit(() => { for (const [el, style] of changes) setStyle(el, style); });
}
function setStyle(el, style) {
    if (style === null || style === '') el.removeAttribute('style'); else el.setAttribute('style', style);
}
// Takes the newest own edit of one stack back and files it on the other.
function replay(from, to, restore) {
    const top = from.pop();
    const records = recorded(() => playBack(top.records));
    to.push({ mark: top.mark, records, before: top.before, after: top.after });
    restoreRange(top[restore]);
    changed();
}
function undo() {
    const top = S.undo[S.undo.length - 1];
    if (top && top.mark === S.nativeEdits) replay(S.undo, S.redo, 'before');
    else document.execCommand('undo');
}
function redo() {
    const top = S.redo[S.redo.length - 1];
    if (top && top.mark === S.nativeEdits) replay(S.redo, S.undo, 'after');
    else document.execCommand('redo');
}

// ---- positioning ------------------------------------------------------------

function zOf(el) { const z = parseInt(el.style.zIndex, 10); return isNaN(z) ? 0 : z; }
function absolutes() { return [...document.body.querySelectorAll('*')].filter(e => e.style.position === 'absolute'); }
function withStyle(el, fn) { const clone = el.cloneNode(false); fn(clone.style); return clone.getAttribute('style'); }

function position(id) {
    const el = positionTarget();
    if (!el) return;
    if (id === 5028) {
        if (isAbsolute(el)) {
            styleEdit([[el, withStyle(el, s => { s.removeProperty('position'); s.removeProperty('left'); s.removeProperty('top'); s.removeProperty('z-index'); })]]);
            S.locks.delete(el);
        } else {
            const left = el.offsetLeft, top = el.offsetTop;
            const z = Math.max(0, ...absolutes().map(zOf).filter(v => v > 0)) + 1;
            styleEdit([[el, withStyle(el, s => { s.position = 'absolute'; s.left = left + 'px'; s.top = top + 'px'; s.zIndex = z; })]]);
        }
        return;
    }
    if (!isAbsolute(el)) return;
    if (id === 5027) { if (S.locks.has(el)) S.locks.delete(el); else S.locks.add(el); schedule(); return; }
    const z = zOf(el);
    const above = z >= 0;
    const layer = absolutes().filter(e => e !== el && (zOf(e) >= 0) === above);
    const zs = layer.map(zOf);
    let target = z;
    const changes = [];
    if (id === 5041) target = Math.max(z, ...zs.map(v => v + 1));
    else if (id === 5040) target = above ? Math.min(z, 1, ...zs.map(v => v - 1)) : Math.min(z, ...zs.map(v => v - 1));
    else if (id === 5037) target = z + 1;
    else if (id === 5036) target = z - 1;
    else if (id === 5039) target = above ? z : Math.max(1, ...absolutes().map(zOf).filter(v => v > 0).map(v => v + 1));
    else if (id === 5038) target = above ? Math.min(-1, ...absolutes().map(zOf).filter(v => v < 0).map(v => v - 1)) : z;
    if (above && (id === 5040 || id === 5036) && target < 1) {
        // keep the element above the text: make room by lifting the others
        const lift = 1 - target;
        for (const e of layer) changes.push([e, withStyle(e, s => { s.zIndex = zOf(e) + lift; })]);
        target = 1;
    }
    if (!above && (id === 5041 || id === 5037) && target > -1) {
        const drop = target + 1;
        for (const e of layer) changes.push([e, withStyle(e, s => { s.zIndex = zOf(e) - drop; })]);
        target = -1;
    }
    if ((id === 5037 || id === 5036) && !changes.length) {
        const other = layer.find(e => zOf(e) === target);
        if (other) changes.push([other, withStyle(other, s => { s.zIndex = z; })]);
    }
    if (target === z && !changes.length) return;
    changes.push([el, withStyle(el, s => { s.zIndex = target; })]);
    styleEdit(changes);
}

// ---- tables -----------------------------------------------------------------

function escapeAttr(t) { return String(t).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;'); }
function escapeText(t) { return String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }

function insertTable(p) {
    const rows = Math.max(1, p.rows | 0), cols = Math.max(1, p.cols | 0);
    const cell = '<td' + (p.cellAttrs ? ' ' + p.cellAttrs : '') + '>&nbsp;</td>';
    let html = '<table' + (p.tableAttrs ? ' ' + p.tableAttrs : '') + '>';
    if (p.caption) html += '<caption>' + escapeText(p.caption) + '</caption>';
    html += '<tbody>';
    for (let r = 0; r < rows; ++r) html += '<tr>' + cell.repeat(cols) + '</tr>';
    html += '</tbody></table>';
    document.execCommand('insertHTML', false, html);
}

function columnOf(cell) {
    let col = 0;
    for (let c = cell.parentElement.firstElementChild; c && c !== cell; c = c.nextElementSibling) col += c.colSpan || 1;
    return col;
}
function cellAtColumn(row, col) {
    let at = 0;
    for (const c of row.cells) { const span = c.colSpan || 1; if (col < at + span) return c; at += span; }
    return null;
}
function newCell(like) { const c = document.createElement(like && like.tagName === 'TH' ? 'th' : 'td'); c.innerHTML = '&nbsp;'; return c; }
function isBlankText(n) { return !!n && n.nodeType === 3 && !n.data.trim(); }
// The blanks right before a node of a table, in the page's text (the section
// around a first row may be one the engine added), or null.
function blanksBefore(node, table) {
    for (let n = node; n && n !== table; n = n.parentNode)
        if (n.previousSibling) return isBlankText(n.previousSibling) ? n.previousSibling.data : null;
    return null;
}
// A cell with only blanks in it (a comment or a mark of a server block counts as content)
function emptyCell(c) { return [...c.childNodes].every(n => n.nodeType === 3 && !n.data.replace(/[\s\u00a0]/g, '')); }
function caretInto(cell) {
    const c = document.createRange();
    c.selectNodeContents(cell);
    c.collapse(true);
    sel().removeAllRanges();
    sel().addRange(c);
}

// The table commands work on the table's own nodes: the rows and cells they
// add or take away, and nothing else, so that the rest of the table (and
// what stands around it) stays as the page has it. Undo takes them back like
// any other edit.
function tableEdit(id) {
    const cells = selectedCells();
    if (!cells.length) return;
    const current = cells[0];
    const table = current.closest('table');
    const row = current.parentElement;
    const rowIndex = row.rowIndex, col = columnOf(current);
    const parent = table.parentNode, next = table.nextSibling;
    let group = null;
    if (id === 5029) {          // merge the chosen cells of one row, or the cell with its right neighbour
        group = cells.filter(c => c.parentElement === row);
        if (group.length < 2 && current.nextElementSibling) group = [current, current.nextElementSibling];
        if (group.length < 2) return;
    }
    domEdit(() => {
        const caret = group ? mergeCells(group) : changeTable(id, table, row, current, cells);
        if (caret && caret.isConnected) {
            caretInto(caret);
        } else if (table.isConnected && table.rows.length) {
            // a deletion: the caret goes to the cell that took the place of the current one
            const r = table.rows[Math.min(rowIndex, table.rows.length - 1)];
            const near = cellAtColumn(r, col) || r.cells[r.cells.length - 1];
            if (near) caretInto(near);
        } else if (!table.isConnected && parent.isConnected) {
            // the last row went, and the table with it: the caret stands where it was
            const r = document.createRange();
            if (next && next.parentNode === parent) r.setStartBefore(next); else r.setStart(parent, parent.childNodes.length);
            sel().removeAllRanges();
            sel().addRange(r);
        }
    });
}

// The cells of a merge go into the first, their contents side by side.
function mergeCells(group) {
    const first = group[0];
    let span = 0;
    for (const c of group) span += c.colSpan || 1;
    first.colSpan = span;
    for (const c of group.slice(1)) {
        if (!emptyCell(c)) {
            if (emptyCell(first)) while (first.firstChild) first.removeChild(first.firstChild);
            else first.appendChild(document.createTextNode(' '));
            while (c.firstChild) first.appendChild(c.firstChild);
        }
        c.remove();
    }
    return first;
}

// Adds or takes away rows and cells; the cell the caret goes to, or null.
function changeTable(id, table, row, current, chosen) {
    const rows = () => [...table.rows];
    if (id === 5021) {          // insert row above the current one
        const tr = document.createElement('tr');
        for (const c of row.cells) { const n = newCell(c); if (c.colSpan > 1) n.colSpan = c.colSpan; tr.appendChild(n); }
        // the new row stands on a line of its own, indented as the current
        // one, where the rows do
        const lead = blanksBefore(row, table);
        row.parentElement.insertBefore(tr, row);
        if (lead && lead.includes('\n')) row.parentElement.insertBefore(document.createTextNode(lead.slice(lead.lastIndexOf('\n'))), row);
        return tr.cells[current.cellIndex] || tr.cells[0];
    }
    if (id === 5020) {          // insert column left of the current one
        const col = columnOf(current);
        let caret = null;
        for (const r of rows()) {
            const at = cellAtColumn(r, col);
            const n = newCell(at || current);
            r.insertBefore(n, at);
            if (r === row) caret = n;
        }
        return caret;
    }
    if (id === 5019) {          // insert a cell left of the current one
        const n = newCell(current);
        row.insertBefore(n, current);
        return n;
    }
    if (id === 5005 || id === 5006 || id === 5007) {
        let doomed = [];
        if (id === 5005) doomed = chosen;
        if (id === 5007) doomed = [...new Set(chosen.map(c => c.parentElement))];
        if (id === 5006) {
            const cols = new Set(chosen.map(columnOf));
            for (const r of rows()) for (const col of cols) { const c = cellAtColumn(r, col); if (c) doomed.push(c); }
        }
        const emptied = new Set(doomed.map(d => d.parentElement));
        for (const d of new Set(doomed)) d.remove();
        for (const r of emptied) if (r.tagName === 'TR' && r.isConnected && !r.cells.length) r.remove();
        if (!table.querySelector('td,th')) table.remove();
        return null;
    }
    if (id === 5047) {          // split: undo a merge, or make two cells of one
        const span = current.colSpan || 1;
        if (span > 1) {
            current.removeAttribute('colspan');
            let last = current;
            for (let k = 1; k < span; ++k) { const n = newCell(current); last.after(n); last = n; }
        } else {
            const col = columnOf(current);
            for (const r of rows()) {
                if (r === row) continue;
                const c = cellAtColumn(r, col);
                if (c) c.colSpan = (c.colSpan || 1) + 1;
            }
            current.after(newCell(current));
        }
        return current;
    }
    return null;
}

// ---- commands -----------------------------------------------------------------

const SIMPLE = {
    5000: 'bold', 5023: 'italic', 5048: 'underline', 5018: 'indent', 5031: 'outdent',
    5024: 'justifyCenter', 5025: 'justifyLeft', 5026: 'justifyRight',
    5030: 'insertOrderedList', 5051: 'insertUnorderedList', 5034: 'removeFormat', 5035: 'selectAll',
};

function htmlColor(n) {
    n = Number(n) >>> 0;
    const hex = v => v.toString(16).padStart(2, '0').toUpperCase();
    return '#' + hex(n & 255) + hex((n >> 8) & 255) + hex((n >> 16) & 255);
}

// Elements that make blocks of their own: a block format goes to the
// innermost of them around the text.
const BLOCK_TAGS = new Set(['P', 'DIV', 'PRE', 'ADDRESS', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'DT', 'DD', 'DL',
    'UL', 'OL', 'LI', 'TABLE', 'TD', 'TH', 'TR', 'BLOCKQUOTE', 'FORM', 'FIELDSET', 'HR', 'CENTER', 'SECTION',
    'ARTICLE', 'ASIDE', 'HEADER', 'FOOTER', 'NAV', 'MAIN', 'FIGURE', 'DETAILS', 'MENU', 'NOSCRIPT']);
const BLOCK_SELECTOR = [...BLOCK_TAGS].map(t => t.toLowerCase()).join(',');
const RETAGGABLE = new Set(BLOCK_FORMATS.map(e => e[1].toUpperCase()).filter(t => t !== 'OL' && t !== 'UL'));

function blockAround(node) {
    for (let el = elementOf(node); el && el !== document.body; el = el.parentElement)
        if (BLOCK_TAGS.has(el.tagName)) return el;
    return null;
}
// The blocks the selection touches when each of them can simply change its
// tag (a block of the format list holding no block of its own); null when the
// engine has to build the blocks (text straight in the body or a cell, a list
// item, a block around blocks).
function retaggableBlocks() {
    const r = range();
    if (!r) return null;
    const blocks = new Set([blockAround(r.startContainer)]);
    if (!r.collapsed) {
        const root = r.commonAncestorContainer;
        const walker = document.createTreeWalker(root.nodeType === 3 ? root.parentNode : root, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode())
            if (n.data.trim() && r.intersectsNode(n)) blocks.add(blockAround(n));
    }
    for (const b of blocks)
        if (!b || !RETAGGABLE.has(b.tagName) || !b.isContentEditable || b.querySelector(BLOCK_SELECTOR)) return null;
    return [...blocks];
}
// The element again under another tag: its attributes and its very nodes
// (server blocks among them) kept. The new element goes in beside the old
// one first, so that every move stays in the page and undoes.
function retag(el, tag) {
    const made = document.createElement(tag);
    for (const a of el.attributes) {
        if (a.namespaceURI) made.setAttributeNS(a.namespaceURI, a.name, a.value);
        else made.setAttribute(a.name, a.value);
    }
    el.parentNode.insertBefore(made, el);
    while (el.firstChild) made.appendChild(el.firstChild);
    el.remove();
    return made;
}

function applyBlockFormat(name) {
    const entry = BLOCK_FORMATS.find(e => e[0] === name);
    if (!entry || !editable()) return;
    if (blockFormat() === name && statuses()[5011] !== 11) return;   // already so: nothing to do
    const tag = entry[1];
    if (tag === 'ol' || tag === 'ul') {
        document.execCommand(tag === 'ol' ? 'insertOrderedList' : 'insertUnorderedList');
        return;
    }
    const blocks = retaggableBlocks();
    if (blocks) {
        const saved = saveRange();
        domEdit(() => {
            const made = new Map(blocks.map(b => [b, retag(b, tag)]));
            if (saved) restoreRange(saved.map(n => made.get(n) || n));
        });
        return;
    }
    const current = blockFormat();
    if (current === 'Numbered List') document.execCommand('insertOrderedList');
    else if (current === 'Bulleted List') document.execCommand('insertUnorderedList');
    document.execCommand('formatBlock', false, '<' + tag + '>');
}

// Sets the selection's font family. A name of plain words goes into a font
// element's face; any other name ("3270 Medium", "Font (Bold)"), which a face
// cannot carry, goes into a style, quoted.
const CSS_WORD = /^-?[A-Za-z_\u00A0-\uFFFF][-A-Za-z0-9_\u00A0-\uFFFF]*$/;
const CSS_WIDE = new Set(['inherit', 'initial', 'unset', 'revert', 'default']);
function setFontFamily(name) {
    const family = String(name).trim();
    if (!family) return false;
    const words = family.split(/\s+/);
    if (words.every(w => CSS_WORD.test(w) && !w.startsWith('--')) && !CSS_WIDE.has(family.toLowerCase()))
        return document.execCommand('fontName', false, words.join(' '));
    document.execCommand('styleWithCSS', false, true);
    try {
        return document.execCommand('fontName', false, '"' + family.replace(/["\\]/g, '\\$&') + '"');
    } finally {
        document.execCommand('styleWithCSS', false, false);
    }
}

function exec(id, value) {
    if (SIMPLE[id]) { document.execCommand(SIMPLE[id]); return true; }
    switch (id) {
    case 5004: if (!collapsed()) document.execCommand('delete'); return true;
    case 5049: undo(); return true;
    case 5033: redo(); return true;
    case 5046: document.execCommand('foreColor', false, htmlColor(value)); return true;
    case 5042: document.execCommand('backColor', false, htmlColor(value)); return true;
    case 5043: applyBlockFormat(String(value)); return true;
    case 5044: return setFontFamily(value);
    case 5045: {
        const size = Math.min(7, Math.max(1, parseInt(value, 10) || 3));
        document.execCommand('fontSize', false, String(size));
        return true;
    }
    case 5009: {   // the font dialog's answer
        const v = value || {};
        if (v.face) setFontFamily(v.face);
        if (v.size) document.execCommand('fontSize', false, String(v.size));
        if (v.color !== undefined && v.color >= 0) document.execCommand('foreColor', false, htmlColor(v.color));
        for (const [flag, cmd, test] of [['bold', 'bold', isBold], ['italic', 'italic', isItalic], ['underline', 'underline', isUnderlined]]) {
            if (v[flag] === undefined) continue;
            const on = tri(cmd, test) === 7;
            if (on !== !!v[flag]) document.execCommand(cmd);
        }
        return true;
    }
    case 5016: {
        const url = String(value || '');
        if (!url) return false;
        if (collapsed()) document.execCommand('insertHTML', false, '<a href="' + escapeAttr(url) + '">' + escapeText(url) + '</a>');
        else document.execCommand('createLink', false, url);
        return true;
    }
    case 5050: {
        const r = range();
        const a = r && elementOf(r.startContainer) && elementOf(r.startContainer).closest('a[href]');
        if (a && r.collapsed) { const n = document.createRange(); n.selectNode(a); sel().removeAllRanges(); sel().addRange(n); }
        document.execCommand('unlink');
        return true;
    }
    case 5017: {
        const v = value || {};
        if (!v.src) return false;
        document.execCommand('insertHTML', false, '<img src="' + escapeAttr(v.src) + '"' + (v.alt ? ' alt="' + escapeAttr(v.alt) + '"' : '') + '>');
        return true;
    }
    case 5022: insertTable(value || {}); return true;
    case 5019: case 5020: case 5021: case 5005: case 5006: case 5007: case 5029: case 5047:
        tableEdit(id); return true;
    case 5027: case 5028: case 5036: case 5037: case 5038: case 5039: case 5040: case 5041:
        position(id); return true;
    }
    return false;
}

// A right click: the caret goes where it landed, unless it landed in the
// selection, so that the menu offers what stands there.
function placeCaretAt(x, y) {
    const at = document.caretRangeFromPoint(x, y);
    if (!at || !inBody(at.startContainer)) return;
    const r = range();
    if (r && !r.collapsed && r.comparePoint(at.startContainer, at.startOffset) === 0) return;
    const control = controlElement();
    const hit = document.elementFromPoint(x, y);
    if (control && hit && control.contains(hit)) return;
    at.collapse(true);
    sel().removeAllRanges();
    sel().addRange(at);
}

// ---- the host's entry points --------------------------------------------------

window.__dvx = {
    exec(id, value, seq) {
        let ok = false;
        try { ok = exec(id, value); } catch (e) { ok = false; }
        S.seq = Math.max(S.seq, seq);
        pushSnapshot();
        return ok;
    },
    ack(seq) { S.seq = Math.max(S.seq, seq); pushSnapshot(); },
    flush(seq, keys) {
        S.seq = Math.max(S.seq, seq);
        if (keys > S.keys) S.flushKeys = keys;
        pushSnapshot();
        pushHtml();
    },
    paste(html, seq) {
        try { document.execCommand('insertHTML', false, html); } catch (e) { /* nothing pasted */ }
        S.seq = Math.max(S.seq, seq);
        pushSnapshot();
    },
    markBlocks() { markBlocks(); },
    display(borders, details) { S.showBorders = borders; S.showDetails = details; applyDisplay(); markBlocks(); },
    blockFormats() { return BLOCK_FORMATS.map(e => e[0]); },
    focus() { window.focus(); if (document.body) document.body.focus(); },
};

function start(channel) {
    S.host = channel.objects.dvxHost;
    document.designMode = 'on';
    try { document.execCommand('styleWithCSS', false, false); } catch (e) { /* engine default */ }
    S.observer = new MutationObserver(() => { if (!S.applying) changed(); });
    S.observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    document.addEventListener('selectionchange', schedule);
    window.addEventListener('keydown', () => { ++S.keys; schedule(); }, true);
    window.addEventListener('keyup', schedule, true);
    window.addEventListener('mouseup', schedule, true);
    document.addEventListener('input', e => {
        // the engine's own edits, less those its undo took back: an own edit
        // undoes when the engine's edits made after it are all undone
        if (e.inputType === 'historyUndo') --S.nativeEdits;
        else ++S.nativeEdits;
        changed();
    }, true);
    document.addEventListener('click', e => {   // a click on a picture or a control selects it whole
        const t = e.target;
        if (t && t.nodeType === 1 && t !== document.body && CONTROL_TAGS.has(t.tagName) && t.tagName !== 'TABLE') {
            const r = document.createRange();
            r.selectNode(t);
            sel().removeAllRanges();
            sel().addRange(r);
        }
    }, true);
    // An absolutely positioned element selected whole moves with the mouse,
    // unless it is locked; the move undoes like any other edit.
    document.addEventListener('mousedown', e => {
        const el = controlElement();
        if (e.button !== 0 || !el || !isAbsolute(el) || S.locks.has(el) || !el.contains(e.target)) return;
        e.preventDefault();
        const startX = e.clientX, startY = e.clientY;
        const left = el.offsetLeft, top = el.offsetTop;
        const before = el.getAttribute('style');
        S.applying = true;
        const move = m => {
            el.style.left = (left + m.clientX - startX) + 'px';
            el.style.top = (top + m.clientY - startY) + 'px';
        };
        const drop = () => {
            window.removeEventListener('mousemove', move, true);
            window.removeEventListener('mouseup', drop, true);
            if (S.observer) S.observer.takeRecords();
            S.applying = false;
            const after = el.getAttribute('style');
            if (after !== before) {
                setStyle(el, before);
                styleEdit([[el, after]]);
            }
        };
        window.addEventListener('mousemove', move, true);
        window.addEventListener('mouseup', drop, true);
    }, true);
    document.addEventListener('mousedown', e => {
        if (e.button !== 2) return;
        try { placeCaretAt(e.clientX, e.clientY); } catch (err) { /* the selection stays */ }
        ++S.menuClicks;
        pushSnapshot();
    }, true);
    document.addEventListener('dragstart', e => {
        const t = e.target && e.target.nodeType === 1 ? e.target : null;
        if (t && (S.locks.has(t) || isAbsolute(t))) e.preventDefault();
    }, true);
    if (!range() && document.body) {
        const r = document.createRange();
        r.setStart(document.body, 0);
        r.collapse(true);
        sel().addRange(r);
    }
    applyDisplay();
    S.ready = true;
    // The page as the engine writes it before any edit: the copy-back
    // compares later writings with it to find what the person changed.
    S.host.ready(snapshot(), BLOCK_FORMATS.map(e => e[0]), serialize());
}

new QWebChannel(qt.webChannelTransport, start);
})();
