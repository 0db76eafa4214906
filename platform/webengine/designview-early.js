// Runs before the page is read: the page is editable from the start (so it is
// laid out once), and the marks that show server blocks in the text when the
// designer details are on are made here.
(function () {
'use strict';
document.designMode = 'on';
const TOKEN = /^dvx:[0-9a-f]+:\d+:([a-z]+)$/;
const NO_PHRASING = new Set(['TABLE', 'TBODY', 'THEAD', 'TFOOT', 'TR', 'COLGROUP', 'SELECT', 'OPTGROUP',
    'DATALIST', 'HEAD', 'HTML', 'UL', 'OL', 'DL', 'FRAMESET', 'TEMPLATE']);
function mark(comment) {
    const kind = TOKEN.exec(comment.data);
    const parent = comment.parentElement;
    if (!kind || !parent || NO_PHRASING.has(parent.tagName) || !document.body || !document.body.contains(parent))
        return;
    const el = document.createElement('dvx-server-block');
    el.setAttribute('data-dvx', comment.data);
    el.setAttribute('data-kind', kind[1].toUpperCase());
    el.setAttribute('contenteditable', 'false');
    comment.replaceWith(el);
}
window.__dvxMarkAll = function () {
    if (!document.body) return;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT);
    const found = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) found.push(n);
    found.forEach(mark);
};
})();
