// dom.js - the page's elements, found by their ids.
//
//   byId(id)

// The element of the page with this id: the page's own markup has it,
// so it is there before any module runs.
/** @param {string} id */
export const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
