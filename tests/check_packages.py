#!/usr/bin/env python3
"""The packages hold what they should, and the command in them works as a
user meets it.

    check_packages.py [--install] [--make-run BUILD] PACKAGE_FOLDER [WINDOWS_PACKAGE_FOLDER]

PACKAGE_FOLDER holds the .deb and the .tar.gz (make package):
- the .deb: its fields, its files, the copyright file and the changelog,
  the manual page compressed without name or time, and lintian, which must
  find no error and no warning; then the command unpacked into a scratch
  root, and with --install also installed with dpkg -i (as root, removed
  again at the end), run as a user runs it: in a pseudo-terminal with a
  UTF-8 locale, where it shows the Korean in UTF-8, and with LANG=C, where
  it writes code page 949; with its input piped; with its output sent to a
  file; with no matrix.txt; and ended by Ctrl-C and Ctrl-D.
- the .tar.gz: its files; the command unpacked elsewhere runs.
WINDOWS_PACKAGE_FOLDER holds the .zip (make package-windows): the program,
README.md, matrix.txt and LICENSE side by side; under Wine the program
started in the unpacked folder finds its data file there.
--make-run BUILD: make run on the build folder BUILD, with its input piped
on a terminal, and in a folder with no matrix.txt.
"""
import argparse
import gzip
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import terminal   # noqa: E402  (the program in a pseudo-terminal)
import texts      # noqa: E402  (the texts and the expected reports)

VERSION = re.search(r"project\(gauss-jordan VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
DOCS = {"README.md": (ROOT / "README.md").read_bytes(),
        "matrix.txt": (ROOT / "examples" / "matrix.txt").read_bytes()}
LICENSE = (ROOT / "LICENSE").read_bytes()
COPYRIGHT = (ROOT / "packaging" / "copyright").read_bytes()
# The manual page as the build makes it: its source with project()'s version.
MANUAL = (ROOT / "packaging" / "gauss-jordan.1.in").read_bytes().replace(b"@PROJECT_VERSION@", VERSION.encode())
# The report of the sample for size 3, then the prompt that -1 answers.
SAMPLE_REPORT = texts.cp949(texts.report("example_3x3.txt"))
# The session typed at the terminal: 2 and -1 on the rows (1, 2), (3, 4).
TWO = texts.report("example_2x2.txt")
RUNTIMES = {"libc6", "libstdc++6", "libgcc-s1"}

PACKAGES = None           # the folders given on the command line
WINDOWS_PACKAGES = None
INSTALL = False
MAKE_RUN = None


def only(folder, pattern):
    found = sorted(pathlib.Path(folder).glob(pattern))
    if len(found) != 1:
        raise AssertionError("not one %s in %s: %s" % (pattern, folder, [p.name for p in found]))
    return found[0]


def data_folder(test, matrix):
    """A new folder holding matrix.txt (none when matrix is None), removed
    after the test."""
    folder = tempfile.mkdtemp(prefix="gauss-jordan-check-")
    test.addCleanup(shutil.rmtree, folder, True)
    if matrix is not None:
        pathlib.Path(folder, "matrix.txt").write_text(matrix)
    return folder


def gzip_without_name_or_time(data):
    return data[:2] == b"\x1f\x8b" and data[3] & 0x08 == 0 and data[4:8] == b"\0\0\0\0"


class CommandChecks:
    """The command as a user meets it, wherever it is installed."""

    def check_command(self, command):
        two = data_folder(self, "1 2\n3 4\n")
        empty = data_folder(self, None)
        answers = [b"2\r", b"-1\r"]   # Enter sends a carriage return
        session = texts.typed(TWO, answers)
        for lang, encoding in (("C.UTF-8", "utf-8"), ("C", "cp949")):
            with self.subTest(command=command, LANG=lang):
                status, screen = terminal.on_terminal(command, two, answers,
                                                      env=terminal.environment(lang))
                self.assertEqual(screen, texts.on_screen(session, encoding))
                self.assertEqual(status, 0)
                status, screen = terminal.on_terminal(command, empty, [b"2\r"],
                                                      env=terminal.environment(lang))
                self.assertTrue(screen.endswith(texts.on_screen(texts.FILE_ERROR, encoding)), screen[-100:])
                self.assertEqual(status, 101)
        with self.subTest(command=command, what="Ctrl-C, Ctrl-D"):
            status, _ = terminal.on_terminal(command, two, [b"\x03"])
            self.assertEqual(status, -signal.SIGINT)
            status, _ = terminal.on_terminal(command, two, [b"\x04"])
            self.assertEqual(status, 0)
        with self.subTest(command=command, what="input piped on a terminal"):
            status, screen = terminal.on_terminal(command, two, piped=b"2 -1\n")
            self.assertEqual(screen, texts.on_screen(TWO))
            self.assertEqual(status, 0)
        with self.subTest(command=command, what="output to a file"):
            output = os.path.join(two, "report.txt")
            status, _ = terminal.on_terminal(command, two, output=output, ahead=b"2\r-1\r")
            self.assertEqual(pathlib.Path(output).read_bytes(), texts.cp949(TWO))
            self.assertEqual(status, 0)
        with self.subTest(command=command, what="no matrix.txt, no terminal"):
            done = subprocess.run(command, cwd=empty, input=b"2\n", capture_output=True)
            self.assertTrue(done.stdout.endswith(texts.cp949(texts.FILE_ERROR)))
            self.assertEqual(done.returncode, 101)


class Deb(unittest.TestCase, CommandChecks):
    def setUp(self):
        self.deb = only(PACKAGES, "gauss-jordan_%s_*.deb" % VERSION)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", str(self.deb), name], capture_output=True,
                              text=True).stdout.strip()

    def test_fields(self):
        self.assertEqual(self.field("Package"), "gauss-jordan")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertRegex(self.field("Maintainer"), r"^.+ <[^ >]+@[^ >]+>$")
        description = self.field("Description").splitlines()
        self.assertGreater(len(description), 2, "a summary and an extended description")
        self.assertIn("Gauss-Jordan", description[0])
        depends = {d.strip().split(" ")[0] for d in self.field("Depends").split(",") if d.strip()}
        self.assertIn("libc6", depends)
        self.assertLessEqual(depends, RUNTIMES, "the C and C++ runtimes only")
        self.assertEqual(self.field("Recommends"), "")

    def test_files(self):
        listing = subprocess.run(["dpkg-deb", "-c", str(self.deb)], capture_output=True, text=True).stdout
        files = sorted(line.split()[-1] for line in listing.splitlines() if line.startswith("-"))
        doc = "./usr/share/doc/gauss-jordan/"
        self.assertEqual(files, ["./usr/bin/gauss-jordan", doc + "README.md", doc + "changelog.gz",
                                 doc + "copyright", doc + "matrix.txt",
                                 "./usr/share/man/man1/gauss-jordan.1.gz"])

    def test_lintian(self):
        lint = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", str(self.deb)],
                              capture_output=True, text=True)
        tags = [line for line in lint.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
        for tag in tags:
            print("      " + tag)
        self.assertEqual([t for t in tags if t[0] in "EW"], [])
        self.assertEqual(lint.returncode, 0)

    def test_unpacked(self):
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["dpkg-deb", "-x", str(self.deb), root], check=True)
            docs = pathlib.Path(root, "usr/share/doc/gauss-jordan")
            for name, content in DOCS.items():
                self.assertEqual((docs / name).read_bytes(), content, name)
            self.assertEqual((docs / "copyright").read_bytes(), COPYRIGHT)
            licence = b"\n".join(line.strip() for line in LICENSE.splitlines()[4:] if line.strip())
            copyright_text = b"\n".join(line.strip() for line in COPYRIGHT.splitlines() if line.strip() != b".")
            self.assertIn(licence, copyright_text, "the copyright file holds the text of LICENSE")
            changelog = (docs / "changelog.gz").read_bytes()
            self.assertTrue(gzip_without_name_or_time(changelog))
            self.assertTrue(gzip.decompress(changelog).startswith(b"gauss-jordan (%s) " % VERSION.encode()))
            page = pathlib.Path(root, "usr/share/man/man1/gauss-jordan.1.gz").read_bytes()
            self.assertTrue(gzip_without_name_or_time(page))
            self.assertEqual(gzip.decompress(page), MANUAL)
            program = pathlib.Path(root, "usr/bin/gauss-jordan")
            done = subprocess.run([str(program)], cwd=docs, input=b"3\n-1\n", capture_output=True, timeout=60)
            self.assertEqual(done.stdout, SAMPLE_REPORT)
            self.assertEqual(done.returncode, 0)
            self.check_command([str(program)])

    def test_installed(self):
        if not INSTALL:
            self.skipTest("no --install")
        was_installed = subprocess.run(["dpkg-query", "-W", "gauss-jordan"], capture_output=True).returncode == 0
        done = subprocess.run(["dpkg", "-i", str(self.deb)], capture_output=True, text=True)
        if not was_installed:
            self.addCleanup(subprocess.run, ["dpkg", "--purge", "gauss-jordan"], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr[-200:])
        self.assertEqual(shutil.which("gauss-jordan"), "/usr/bin/gauss-jordan")
        self.check_command(["gauss-jordan"])
        if os.path.exists("/usr/share/man/man1/gauss-jordan.1.gz"):
            done = subprocess.run(["man", "--warnings", "gauss-jordan"], capture_output=True,
                                  env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
            self.assertEqual(done.stderr, b"", "man gauss-jordan shows no groff warning")
            self.assertIn(b"Gauss-Jordan", done.stdout)
            self.assertEqual(done.returncode, 0)


class Tgz(unittest.TestCase, CommandChecks):
    def test_files_and_command(self):
        tgz = only(PACKAGES, "gauss-jordan-%s-*.tar.gz" % VERSION)
        top = tgz.name[:-len(".tar.gz")]
        with tarfile.open(tgz) as archive:
            members = {m.name: m for m in archive.getmembers() if m.isfile()}
            self.assertEqual(sorted(members), [top + "/bin/gauss-jordan",
                                               top + "/share/doc/gauss-jordan/LICENSE",
                                               top + "/share/doc/gauss-jordan/README.md",
                                               top + "/share/doc/gauss-jordan/matrix.txt",
                                               top + "/share/man/man1/gauss-jordan.1.gz"])
            self.assertTrue(members[top + "/bin/gauss-jordan"].mode & 0o111, "bin/gauss-jordan is executable")
            self.assertEqual(archive.extractfile(top + "/share/doc/gauss-jordan/LICENSE").read(), LICENSE)
            with tempfile.TemporaryDirectory() as folder:
                archive.extractall(folder)
                docs = pathlib.Path(folder, top, "share/doc/gauss-jordan")
                program = str(pathlib.Path(folder, top, "bin/gauss-jordan"))
                done = subprocess.run([program], cwd=docs, input=b"3\n-1\n", capture_output=True, timeout=60)
                self.assertEqual(done.stdout, SAMPLE_REPORT)
                self.assertEqual(done.returncode, 0)
                self.check_command([program])


class Zip(unittest.TestCase):
    def test_files_and_program(self):
        if WINDOWS_PACKAGES is None:
            self.skipTest("no Windows package folder given")
        archive_path = only(WINDOWS_PACKAGES, "gauss-jordan-%s-*.zip" % VERSION)
        top = archive_path.name[:-len(".zip")]
        with zipfile.ZipFile(archive_path) as archive:
            names = sorted(n for n in archive.namelist() if not n.endswith("/"))
            self.assertEqual(names, [top + "/LICENSE", top + "/README.md", top + "/gauss-jordan.exe",
                                     top + "/matrix.txt"])
            for name, content in dict(DOCS, LICENSE=LICENSE).items():
                self.assertEqual(archive.read(top + "/" + name), content, name)
            if shutil.which("wine") is None:
                self.skipTest("no Wine")
            with tempfile.TemporaryDirectory() as folder:
                archive.extractall(folder)
                unpacked = pathlib.Path(folder, top)
                done = subprocess.run(["wine", str(unpacked / "gauss-jordan.exe")], cwd=unpacked,
                                      input=b"3\n-1\n", capture_output=True, timeout=120,
                                      env=dict(os.environ, WINEDEBUG="-all"))
                self.assertEqual(done.stdout, texts.cp949(texts.report("example_3x3.txt"), crlf=True))
                self.assertEqual(done.returncode, 0)


class MakeRun(unittest.TestCase):
    """make run starts the built program in the folder it is given."""

    def test_make_run(self):
        if MAKE_RUN is None:
            self.skipTest("no --make-run")
        make = ["make", "-s", "-C", str(ROOT), "run", "BUILD=" + MAKE_RUN]
        two = data_folder(self, "1 2\n3 4\n")
        status, screen = terminal.on_terminal(make + ["RUN_IN=" + two], str(ROOT), piped=b"2 -1\n", timeout=300)
        self.assertTrue(screen.endswith(texts.on_screen(TWO)), screen[-200:])
        self.assertEqual(status, 0)
        empty = data_folder(self, None)
        status, screen = terminal.on_terminal(make + ["RUN_IN=" + empty], str(ROOT), piped=b"2\n", timeout=300)
        self.assertIn(b"Error 101", screen, "make fails with the program's status 101")
        self.assertNotEqual(status, 0)


def main():
    global PACKAGES, WINDOWS_PACKAGES, INSTALL, MAKE_RUN
    parser = argparse.ArgumentParser()
    parser.add_argument("--install", action="store_true", help="also install the .deb with dpkg -i")
    parser.add_argument("--make-run", metavar="BUILD", help="check make run on this build folder")
    parser.add_argument("packages")
    parser.add_argument("windows_packages", nargs="?")
    options, rest = parser.parse_known_args()
    PACKAGES, WINDOWS_PACKAGES = options.packages, options.windows_packages
    INSTALL, MAKE_RUN = options.install, options.make_run
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
