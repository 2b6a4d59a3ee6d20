"""The documentation's relative links: each names a file that exists, and a
heading that exists for a link with '#'."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doclinks  # noqa: E402

ROOT = os.environ.get("KORVANE_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))


class SlugTest(unittest.TestCase):
    """A heading's anchor as GitHub makes it."""

    def test_anchors_of_headings(self):
        cases = [
            ("Two commands", "two-commands"),
            ("Your first word: 中国", "your-first-word-中国"),
            ("Pages 拼1, 英1 and PY3: the ten-column board",
             "pages-拼1-英1-and-py3-the-ten-column-board"),
            ("Standard keyboard (标)", "standard-keyboard-标"),
            ("Pelmora's pads", "pelmoras-pads"),
            ("What `scripts/test.sh` and CI run", "what-scriptstestsh-and-ci-run"),
            ("The `_KORVANE_SPARE_KEYCODES` property", "the-_korvane_spare_keycodes-property"),
            ("**Bold** and _emphasis_", "bold-and-emphasis"),
            ("A [linked](other.md#x) word", "a-linked-word"),
            ("  Spaces  around  ", "spaces--around"),
            ("Ünïcode café", "ünïcode-café"),
            ("1,000 characters → 13 changes", "1000-characters--13-changes"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading=heading):
                self.assertEqual(doclinks.slug(heading), anchor)


class AnchorsTest(unittest.TestCase):
    def test_repeated_headings_are_numbered_and_code_is_no_heading(self):
        page = textwrap.dedent("""\
            # Title
            ## Figures
            text
            ## Figures
            ```
            # not a heading
            ```
            Setext heading
            --------------
            ### Figures ###
            """)
        self.assertEqual(doclinks.anchors(page),
                         {"title", "figures", "figures-1", "figures-2", "setext-heading"})


class LinksTest(unittest.TestCase):
    def test_links_pictures_and_references_outside_code(self):
        page = textwrap.dedent("""\
            See [the page](docs/a.md#part) and ![a picture](pic.png "its title").
            Not a link: `[x](inside-code.md)`, nor [a bracket] (apart).
            ```
            [y](in-a-fence.md)
            ```
            [ref]: docs/b.md
            [outside](https://example.com/) and [same page](#title)
            """)
        self.assertEqual(doclinks.links(page), [
            (1, "docs/a.md#part"), (1, "pic.png"), (6, "docs/b.md"),
            (7, "https://example.com/"), (7, "#title")])


class BrokenLinksTest(unittest.TestCase):
    """A tree of pages with one link of each kind, good and broken."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        os.makedirs(os.path.join(root, "docs", "screenshots"))
        self.write("docs/screenshots/a.png", "")
        self.write("docs/guide.md", "# Guide\n\n## The key output\n\nBack to [the README](../README.md#korvane).\n")
        self.write("README.md", textwrap.dedent("""\
            # Korvane
            ## Your first word: 中国
            ![shot](docs/screenshots/a.png)
            [guide](docs/guide.md) [part](docs/guide.md#the-key-output)
            [here](#your-first-word-中国) [encoded](#your-first-word-%E4%B8%AD%E5%9B%BD)
            [gone](docs/missing.md) [no heading](docs/guide.md#rounds)
            [no picture](docs/screenshots/b.png) [not here](#nowhere)
            [anchor in a picture](docs/screenshots/a.png#x) [web](https://example.com/#x)
            """))

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.dir.name, name), "w", encoding="utf-8") as f:
            f.write(text)

    def test_each_broken_link_is_found_and_no_other(self):
        broken = doclinks.broken_links(os.path.join(self.dir.name, "README.md"))
        self.assertEqual([(line, target) for line, target, _ in broken], [
            (6, "docs/missing.md"), (6, "docs/guide.md#rounds"),
            (7, "docs/screenshots/b.png"), (7, "#nowhere"),
            (8, "docs/screenshots/a.png#x")])
        self.assertEqual(doclinks.broken_links(os.path.join(self.dir.name, "docs", "guide.md")), [])

    def test_the_pages_are_the_readmes_and_docs(self):
        self.assertEqual(
            [os.path.relpath(p, self.dir.name) for p in doclinks.pages(self.dir.name)],
            ["README.md", os.path.join("docs", "guide.md")])


class TreeTest(unittest.TestCase):
    """Korvane's own pages."""

    def test_every_relative_link_of_the_documentation_points_at_what_exists(self):
        pages = doclinks.pages(ROOT)
        names = {os.path.relpath(p, ROOT) for p in pages}
        self.assertIn("README.md", names)
        self.assertIn(os.path.join("docs", "ARCHITECTURE.md"), names)
        cache = {}
        report = []
        for page in pages:
            for line, target, why in doclinks.broken_links(page, cache):
                report.append("%s:%d: %s: %s" % (os.path.relpath(page, ROOT), line, target, why))
        self.assertEqual(report, [], "\n" + "\n".join(report))

    def test_every_page_of_docs_is_linked_from_the_readme(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            targets = {t.partition("#")[0] for _, t in doclinks.links(f.read())}
        docs = sorted(n for n in os.listdir(os.path.join(ROOT, "docs")) if n.endswith(".md"))
        self.assertTrue(docs)
        missing = [n for n in docs if "docs/" + n not in targets]
        self.assertEqual(missing, [], "pages of docs/ the README does not link to")


if __name__ == "__main__":
    unittest.main()
