"""The relative links of Korvane's Markdown pages, checked against the tree.

A link is `[text](target)` or `![alt](target)` (with an optional title after
the target) or a reference definition `[name]: target`, outside code spans
and fenced code blocks. A target with a scheme (`https:`, `mailto:`) is not
checked. A relative target must name a file or folder that exists, relative
to the page; a `#fragment` must be the anchor of a heading of the page it
names (the page itself for a bare `#fragment`), made as GitHub makes it.
"""

import os
import re
import unicodedata
from urllib.parse import unquote

_FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
_HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)[ \t]*#*[ \t]*$")
_SETEXT = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
_CODE_SPAN = re.compile(r"(`+)(.+?)\1", re.S)
_INLINE_LINK = re.compile(r"!?\[((?:[^\[\]\\]|\\.|\[[^\[\]]*\])*)\]\(\s*(<[^>]*>|[^\s)]+)(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
_REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)", re.M)
_SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def _strip_markup(text):
    """Text outside code spans as GitHub renders it: links keep their text,
    images their alt text; emphasis marks and HTML tags go."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    return re.sub(r"(\*+|(?<!\w)_+|_+(?!\w))", "", text)


def _strip_inline_markup(text):
    """The heading's text as GitHub renders it: code spans keep their text as
    it stands, the rest loses its markup."""
    parts = []
    last = 0
    for m in _CODE_SPAN.finditer(text):
        parts.append(_strip_markup(text[last:m.start()]))
        parts.append(m.group(2).strip())
        last = m.end()
    parts.append(_strip_markup(text[last:]))
    return "".join(parts)


def slug(text):
    """GitHub's anchor of a heading: lower case; letters, marks, digits of any
    script, '_' and '-' kept; each space a '-'; every other character
    dropped."""
    out = []
    for ch in _strip_inline_markup(text).strip().lower():
        if ch == " ":
            out.append("-")
        elif ch in "-_" or unicodedata.category(ch)[0] in "LMN":
            out.append(ch)
    return "".join(out)


def _lines_outside_fences(text):
    """The lines of a page outside fenced code blocks (a fenced line is
    given back empty, so that line numbers stay)."""
    fence = None
    for line in text.split("\n"):
        m = _FENCE.match(line)
        if fence is None and m:
            fence = m.group(1)
            yield ""
        elif fence is not None:
            if m and m.group(1)[0] == fence[0] and len(m.group(1)) >= len(fence):
                fence = None
            yield ""
        else:
            yield line


def anchors(text):
    """The anchors of a page's headings (ATX and setext), a repeated one
    numbered -1, -2, … as GitHub numbers it."""
    seen = {}
    result = set()
    lines = list(_lines_outside_fences(text))
    for i, line in enumerate(lines):
        m = _HEADING.match(line)
        title = None
        if m:
            title = m.group(2)
        elif (i > 0 and _SETEXT.match(line) and lines[i - 1].strip()
              and not _HEADING.match(lines[i - 1])
              and not lines[i - 1].lstrip().startswith(("|", "-", "*", ">"))):
            title = lines[i - 1]
        if title is None:
            continue
        base = slug(title)
        n = seen.get(base, 0)
        seen[base] = n + 1
        result.add(base if n == 0 else "%s-%d" % (base, n))
    return result


def links(text):
    """(line number, target) of every link and picture of a page, outside
    code."""
    found = []
    for number, line in enumerate(_lines_outside_fences(text), 1):
        plain = _CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)
        for m in _INLINE_LINK.finditer(plain):
            found.append((number, m.group(2).strip("<>")))
        for m in _REFERENCE.finditer(plain):
            found.append((number, m.group(1).strip("<>")))
    return found


def _heading_anchors_of(path, cache):
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            cache[path] = anchors(f.read())
    return cache[path]


def broken_links(page, cache=None):
    """The broken relative links of one page: (line, target, why)."""
    cache = {} if cache is None else cache
    with open(page, encoding="utf-8") as f:
        text = f.read()
    broken = []
    for number, target in links(text):
        if _SCHEME.match(target) or target.startswith("//"):
            continue
        path, _, fragment = target.partition("#")
        path = unquote(path)
        where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not os.path.exists(where):
            broken.append((number, target, "no file %s" % os.path.relpath(where, os.path.dirname(page))))
            continue
        if not fragment:
            continue
        if not where.endswith(".md") or not os.path.isfile(where):
            broken.append((number, target, "an anchor into a file that is not a Markdown page"))
            continue
        if unquote(fragment) not in _heading_anchors_of(where, cache):
            broken.append((number, target, "no heading #%s in %s" % (fragment, os.path.basename(where))))
    return broken


def pages(root):
    """README.md, every page of docs/ and every other README.md of the tree
    (build trees and hidden folders left out)."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
        rel = os.path.relpath(folder, root)
        for name in sorted(files):
            if name == "README.md" or (rel.split(os.sep)[0] == "docs" and name.endswith(".md")):
                found.append(os.path.join(folder, name))
    return found
