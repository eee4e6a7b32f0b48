// dom.js - the page's elements, found by their ids, and new ones made.
//
//   byId(id), element(tag, text, className)

// The element of the page with this id: the page's own markup has it,
// so it is there before any module runs.
/** @param {string} id */
export const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));

/**
 * A new element of the tag, holding the text, of the class where one is given.
 * @param {string} tag
 * @param {string} [text]
 * @param {string} [className]
 */
export function element(tag, text = '', className = '') {
    const made = document.createElement(tag);
    made.textContent = text;
    if (className !== '')
        made.className = className;
    return made;
}
