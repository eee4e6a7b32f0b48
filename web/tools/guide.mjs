// guide.mjs - the page's guide for its users (docs/guide.md) as a page of
// the site, at build time: the little Markdown the guide uses (headings,
// paragraphs, lists, bold, code and links) in the page's own style.
//
//   node guide.mjs GUIDE.md OUT.html
import fs from 'node:fs';

const [source, out] = process.argv.slice(2);
const escape = text => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const inline = text => escape(text)
    .replace(/`([^`]+)`/g, '<code>$1</code>')
    .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
    .replace(/\[([^\]]+)\]\(([^)]+)\)/g, (_, label, href) => `<a href="${href}">${label}</a>`);

const html = [];
let title = '';
let list = false;
// The source's blocks: those apart by an empty line; a list's items each
// begin with "- ", and a line indented under one goes on with it.
for (const block of fs.readFileSync(source, 'utf8').split(/\n\s*\n/)) {
    const text = block.trim();
    if (text === '')
        continue;
    if (!text.startsWith('- ') && list) {
        html.push('</ul>');
        list = false;
    }
    const heading = text.match(/^(#{1,3}) (.*)$/);
    if (heading) {
        const level = heading[1].length;
        if (level === 1)
            title = heading[2];
        html.push(`<h${level}>${inline(heading[2])}</h${level}>`);
    } else if (text.startsWith('- ')) {
        if (!list)
            html.push('<ul>');
        list = true;
        for (const item of text.split(/\n(?=- )/))
            html.push(`<li>${inline(item.slice(2).replace(/\s*\n\s*/g, ' '))}</li>`);
    } else {
        html.push(`<p>${inline(text.replace(/\s*\n\s*/g, ' '))}</p>`);
    }
}
if (list)
    html.push('</ul>');
fs.writeFileSync(out, `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escape(title)}</title>
<link rel="stylesheet" href="style.css">
</head>
<body class="guide">
<nav><a href="./">gauss-jordan</a></nav>
<main>
${html.join('\n')}
</main>
</body>
</html>
`);
