#!/usr/bin/env python3
"""The packages hold what they should, and the command in them works as a
user meets it.

    check_packages.py [--install] [--make-run BUILD] PACKAGE_FOLDER [WINDOWS_PACKAGE_FOLDER]

PACKAGE_FOLDER holds the .deb and the .tar.gz (make package):
- the .deb: its fields, its files, the copyright file and the changelog,
  the manual page (rendered with no groff warning), and lintian, which must
  find no error and no warning; then the command unpacked into a scratch
  root, and with --install also installed with dpkg -i (as root, removed
  again at the end), run as a user runs it: in a pseudo-terminal with a
  UTF-8 locale, where luit shows the Korean; with its input piped; with its
  output sent to a file; with no matrix.txt; and ended by Ctrl-C and Ctrl-D.
- the .tar.gz: its files; the command unpacked elsewhere finds its program.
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
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import test_program as e2e   # noqa: E402  (the texts and the expected reports)

VERSION = re.search(r"project\(gauss-jordan VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
DOCS = {"README.md": (ROOT / "README.md").read_bytes(),
        "matrix.txt": (ROOT / "examples" / "matrix.txt").read_bytes()}
LICENSE = (ROOT / "LICENSE").read_bytes()
COPYRIGHT = (ROOT / "packaging" / "copyright").read_bytes()
# The report of the sample for size 3, then the prompt that -1 answers.
SAMPLE_REPORT = e2e.encode(e2e.report("example_3x3.txt"))
# The session typed at the terminal: 2 and -1 on the rows (1, 2), (3, 4).
TWO = e2e.report("example_2x2.txt")
RUNTIMES = {"libc6", "libstdc++6", "libgcc-s1"}
UTF8 = dict(os.environ, LANG="C.UTF-8", TERM="xterm", WINEDEBUG="-all")
UTF8.pop("LC_ALL", None)
UTF8.pop("LC_CTYPE", None)

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def skip(what):
    print("skip  " + what)


def only(folder, pattern):
    found = sorted(pathlib.Path(folder).glob(pattern))
    check(len(found) == 1, "one %s in %s: %s" % (pattern, folder, [p.name for p in found]))
    return found[0] if found else None


def data_folder(matrix):
    """A new folder holding matrix.txt (none when matrix is None)."""
    folder = tempfile.mkdtemp(prefix="gauss-jordan-check-")
    if matrix is not None:
        pathlib.Path(folder, "matrix.txt").write_text(matrix)
    return folder


def on_terminal(command, folder, answers=(), piped=None, output=None, ahead=b"", env=UTF8, timeout=60):
    """Runs command in a new pseudo-terminal, as a user does in a terminal
    window: standard output on the terminal (or in the file `output`),
    standard input the terminal too (or a pipe holding `piped`). Each answer
    is typed when one more prompt has shown; `ahead` is typed at once.
    Returns (status, screen)."""
    pipe = os.pipe() if piped is not None else None
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            if pipe is not None:
                os.dup2(pipe[0], 0)
                os.close(pipe[0])
                os.close(pipe[1])
            if output is not None:
                fd = os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                os.dup2(fd, 1)
            os.execvpe(command[0], command, env)
        finally:
            os._exit(127)
    if pipe is not None:
        os.close(pipe[0])
        os.write(pipe[1], piped)
        os.close(pipe[1])
    os.write(master, ahead)
    prompts = (e2e.PROMPT.encode(), e2e.encode(e2e.PROMPT))
    screen, typed, deadline = b"", 0, time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:   # the terminal closed: every process on it ended
                chunk = b""
            if not chunk:
                break
            screen += chunk
        if typed < len(answers) and sum(screen.count(p) for p in prompts) > typed:
            os.write(master, answers[typed])
            typed += 1
    else:
        os.kill(pid, signal.SIGKILL)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return os.waitstatus_to_exitcode(status), screen


def typed_session(text, answers):
    """What a terminal shows of a report: each prompt followed by the echo
    of the answer typed there, and every line end as CR LF."""
    parts = text.split(e2e.PROMPT)
    shown = parts[0]
    for answer, part in zip(answers, parts[1:]):
        shown += e2e.PROMPT + answer.decode().replace("\n", "") + "\n" + part
    return shown.replace("\n", "\r\n")


def luit_usable():
    if shutil.which("luit") is None:
        return False
    done = subprocess.run(["luit", "-encoding", "eucKR", "-c"], input=b"\xc7\xe0",
                          capture_output=True, env=UTF8)
    return done.stdout == "행".encode()


def check_command(command, what):
    """The launcher as a user meets it, wherever it is installed."""
    two = data_folder("1 2\n3 4\n")
    empty = data_folder(None)
    try:
        if luit_usable():
            status, screen = on_terminal(command, two, [b"2\n", b"-1\n"])
            check(screen.decode("utf-8", "replace").startswith("----주의!!"),
                  "%s on a UTF-8 terminal shows the banner in Korean" % what)
            check(status == 0 and screen == typed_session(TWO, [b"2\n", b"-1\n"]).encode(),
                  "%s on a UTF-8 terminal: the whole report in UTF-8 (status %d)" % (what, status))
            status, screen = on_terminal(command, empty, [b"2\n"])
            check(status == 101 and e2e.FILE_ERROR.replace("\n", "\r\n").encode() in screen,
                  "%s under luit with no matrix.txt: status 101 (%d)" % (what, status))
            status, screen = on_terminal(command, two, [b"\x03"])
            check(status == -signal.SIGINT, "%s under luit, Ctrl-C: ended by SIGINT (%d)" % (what, status))
            status, screen = on_terminal(command, two, [b"\x04"])
            check(status == 0, "%s under luit, Ctrl-D: the end of the input, status 0 (%d)" % (what, status))
        else:
            skip("%s under luit: no luit with its encoding tables" % what)
        status, screen = on_terminal(command, two, piped=b"2 -1\n")
        check(status == 0 and screen == e2e.encode(TWO).replace(b"\n", b"\r\n"),
              "%s with input piped on a terminal: the program's own bytes (status %d)" % (what, status))
        output = os.path.join(two, "report.txt")
        status, _ = on_terminal(command, two, output=output, ahead=b"2\n-1\n")
        check(status == 0 and pathlib.Path(output).read_bytes() == e2e.encode(TWO),
              "%s with output to a file: the code page 949 report byte for byte (status %d)"
              % (what, status))
        done = subprocess.run(command, cwd=empty, input=b"2\n", capture_output=True)
        check(done.returncode == 101 and done.stdout.endswith(e2e.encode(e2e.FILE_ERROR)),
              "%s with no matrix.txt, no terminal: status 101 (%d)" % (what, done.returncode))
    finally:
        shutil.rmtree(two)
        shutil.rmtree(empty)


def check_manual(page, what):
    """The page renders with no groff warning, in a UTF-8 locale and in C."""
    for locale in ("C.UTF-8", "C"):
        done = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True,
                              env=dict(os.environ, LC_ALL=locale, MANWIDTH="80"))
        check(done.returncode == 0 and done.stderr == b"" and b"gauss-jordan" in done.stdout,
              "%s renders with no groff warning (%s): %r" % (what, locale, done.stderr[:200]))


def gzip_without_name_or_time(data):
    return data[:2] == b"\x1f\x8b" and data[3] & 0x08 == 0 and data[4:8] == b"\0\0\0\0"


def check_deb(deb, install):
    fields = {}
    for name in ("Package", "Version", "Maintainer", "Description", "Depends", "Recommends", "Section"):
        fields[name] = subprocess.run(["dpkg-deb", "-f", str(deb), name], capture_output=True,
                                      text=True).stdout.strip()
    check(fields["Package"] == "gauss-jordan", "deb Package: " + fields["Package"])
    check(fields["Version"] == VERSION, "deb Version: " + fields["Version"])
    check(re.fullmatch(r".+ <[^ >]+@[^ >]+>", fields["Maintainer"]) is not None,
          "deb Maintainer: " + fields["Maintainer"])
    description = fields["Description"].splitlines()
    check(len(description) > 2 and "Gauss-Jordan" in description[0],
          "deb Description, a summary and an extended description: %s" % description[:2])
    depends = {d.strip().split(" ")[0] for d in fields["Depends"].split(",") if d.strip()}
    check("libc6" in depends and depends <= RUNTIMES,
          "deb Depends on the C and C++ runtimes only: " + fields["Depends"])
    check(fields["Recommends"] == "luit | x11-utils, xfonts-encodings",
          "deb Recommends luit and its tables: " + fields["Recommends"])
    listing = subprocess.run(["dpkg-deb", "-c", str(deb)], capture_output=True, text=True).stdout
    files = sorted(line.split()[-1] for line in listing.splitlines() if line.startswith("-"))
    doc = "./usr/share/doc/gauss-jordan/"
    check(files == ["./usr/bin/gauss-jordan", "./usr/libexec/gauss-jordan/gauss-jordan",
                    doc + "README.md", doc + "changelog.gz", doc + "copyright", doc + "matrix.txt",
                    "./usr/share/man/man1/gauss-jordan.1.gz"], "deb files: %s" % files)

    lint = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", str(deb)],
                          capture_output=True, text=True)
    tags = [line for line in lint.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
    check(lint.returncode == 0 and not [t for t in tags if t[0] in "EW"],
          "lintian finds no error and no warning (status %d)" % lint.returncode)
    for tag in tags:
        print("      " + tag)

    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", str(deb), root], check=True)
        docs = pathlib.Path(root, "usr/share/doc/gauss-jordan")
        for name, content in DOCS.items():
            check((docs / name).read_bytes() == content, "deb %s is the project's" % name)
        check((docs / "copyright").read_bytes() == COPYRIGHT, "deb copyright is packaging/copyright")
        licence = b"\n".join(line.strip() for line in LICENSE.splitlines()[4:] if line.strip())
        copyright_text = b"\n".join(line.strip() for line in COPYRIGHT.splitlines() if line.strip() != b".")
        check(licence in copyright_text, "deb copyright holds the text of LICENSE")
        changelog = (docs / "changelog.gz").read_bytes()
        check(gzip_without_name_or_time(changelog) and
              gzip.decompress(changelog).startswith(b"gauss-jordan (%s) " % VERSION.encode()),
              "deb changelog.gz: Debian's format, gzip without name and time")
        page = pathlib.Path(root, "usr/share/man/man1/gauss-jordan.1.gz")
        check(gzip_without_name_or_time(page.read_bytes()), "deb manual page: gzip without name and time")
        check_manual(page, "the manual page in the deb")
        program = pathlib.Path(root, "usr/libexec/gauss-jordan/gauss-jordan")
        done = subprocess.run([str(program)], cwd=docs, input=b"3\n-1\n", capture_output=True, timeout=60)
        check(done.returncode == 0 and done.stdout == SAMPLE_REPORT,
              "the program unpacked from the deb writes the report of its sample")
        check_command([str(pathlib.Path(root, "usr/bin/gauss-jordan"))], "the command unpacked from the deb")

    if not install:
        return
    was_installed = subprocess.run(["dpkg-query", "-W", "gauss-jordan"], capture_output=True).returncode == 0
    done = subprocess.run(["dpkg", "-i", str(deb)], capture_output=True, text=True)
    check(done.returncode == 0, "dpkg -i: %s" % done.stderr.strip()[-200:])
    try:
        check(shutil.which("gauss-jordan") == "/usr/bin/gauss-jordan", "gauss-jordan is on the PATH")
        check_command(["gauss-jordan"], "the installed gauss-jordan")
        if os.path.exists("/usr/share/man/man1/gauss-jordan.1.gz"):
            done = subprocess.run(["man", "--warnings", "gauss-jordan"], capture_output=True,
                                  env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
            check(done.returncode == 0 and done.stderr == b"" and b"Gauss-Jordan" in done.stdout,
                  "man gauss-jordan after dpkg -i, with no groff warning: %r" % done.stderr[:200])
        else:
            skip("man gauss-jordan: dpkg's configuration leaves out manual pages here")
    finally:
        if not was_installed:
            subprocess.run(["dpkg", "--purge", "gauss-jordan"], capture_output=True)


def check_tgz(tgz):
    top = tgz.name[:-len(".tar.gz")]
    with tarfile.open(tgz) as archive:
        members = {m.name: m for m in archive.getmembers() if m.isfile()}
        check(sorted(members) == [top + "/bin/gauss-jordan", top + "/libexec/gauss-jordan/gauss-jordan",
                                  top + "/share/doc/gauss-jordan/LICENSE",
                                  top + "/share/doc/gauss-jordan/README.md",
                                  top + "/share/doc/gauss-jordan/matrix.txt",
                                  top + "/share/man/man1/gauss-jordan.1.gz"],
              "tar.gz files: %s" % sorted(members))
        for name in ("bin/gauss-jordan", "libexec/gauss-jordan/gauss-jordan"):
            member = members.get(top + "/" + name)
            check(member is not None and member.mode & 0o111 != 0, "tar.gz %s is executable" % name)
        check(archive.extractfile(top + "/share/doc/gauss-jordan/LICENSE").read() == LICENSE,
              "tar.gz LICENSE is the project's")
        with tempfile.TemporaryDirectory() as folder:
            archive.extractall(folder)
            # Unpacked anywhere, the command finds its program beside it.
            docs = pathlib.Path(folder, top, "share/doc/gauss-jordan")
            done = subprocess.run([str(pathlib.Path(folder, top, "bin/gauss-jordan"))], cwd=docs,
                                  input=b"3\n-1\n", capture_output=True, timeout=60)
            check(done.returncode == 0 and done.stdout == SAMPLE_REPORT,
                  "the command unpacked from the tar.gz writes the report of its sample")


def check_zip(archive_path):
    top = archive_path.name[:-len(".zip")]
    with zipfile.ZipFile(archive_path) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        check(names == [top + "/LICENSE", top + "/README.md", top + "/gauss-jordan.exe", top + "/matrix.txt"],
              "zip files side by side: %s" % names)
        for name, content in dict(DOCS, LICENSE=LICENSE).items():
            check(archive.read(top + "/" + name) == content, "zip %s is the project's" % name)
        if shutil.which("wine") is None:
            skip("the program in the zip: no Wine")
            return
        with tempfile.TemporaryDirectory() as folder:
            archive.extractall(folder)
            unpacked = pathlib.Path(folder, top)
            done = subprocess.run(["wine", str(unpacked / "gauss-jordan.exe")], cwd=unpacked,
                                  input=b"3\n-1\n", capture_output=True, timeout=120,
                                  env=dict(os.environ, WINEDEBUG="-all"))
            check(done.returncode == 0 and done.stdout == SAMPLE_REPORT.replace(b"\n", b"\r\n"),
                  "the program unpacked from the zip writes the report of its sample")


def check_make_run(build):
    """make run starts the program through the same launcher."""
    two = data_folder("1 2\n3 4\n")
    empty = data_folder(None)
    make = ["make", "-s", "-C", str(ROOT), "run", "BUILD=" + build]
    try:
        status, screen = on_terminal(make + ["RUN_IN=" + two], str(ROOT), piped=b"2 -1\n", timeout=300)
        check(status == 0 and screen.endswith(e2e.encode(TWO).replace(b"\n", b"\r\n")),
              "echo '2 -1' | make run, on a terminal: the report (status %d)" % status)
        status, screen = on_terminal(make + ["RUN_IN=" + empty], str(ROOT), piped=b"2\n", timeout=300)
        check(status != 0 and b"Error 101" in screen,
              "make run with no matrix.txt: make fails with the program's status 101 (%d)" % status)
    finally:
        shutil.rmtree(two)
        shutil.rmtree(empty)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--install", action="store_true", help="also install the .deb with dpkg -i")
    parser.add_argument("--make-run", metavar="BUILD", help="check make run on this build folder")
    parser.add_argument("packages")
    parser.add_argument("windows_packages", nargs="?")
    options = parser.parse_args()
    e2e.CRLF = False
    deb = only(options.packages, "gauss-jordan_%s_*.deb" % VERSION)
    if deb:
        check_deb(deb, options.install)
    tgz = only(options.packages, "gauss-jordan-%s-*.tar.gz" % VERSION)
    if tgz:
        check_tgz(tgz)
    if options.windows_packages:
        archive = only(options.windows_packages, "gauss-jordan-%s-*.zip" % VERSION)
        if archive:
            check_zip(archive)
    if options.make_run:
        check_make_run(options.make_run)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
