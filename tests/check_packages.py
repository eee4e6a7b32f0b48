#!/usr/bin/env python3
"""The packages hold what they should, and the program in them runs.

    check_packages.py BUILD_FOLDER [WINDOWS_BUILD_FOLDER]

In BUILD_FOLDER: the .deb (its fields, its files, and the program unpacked
with dpkg-deb -x writing the report of its sample matrix.txt) and the
.tar.gz. In WINDOWS_BUILD_FOLDER: the .zip, with gauss-jordan.exe,
README.md and matrix.txt side by side; when Wine is installed the program
is started in the unpacked folder, as a double click would, and must find
its data file there.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
VERSION = re.search(r"project\(gauss-jordan VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
DOCS = {"README.md": (ROOT / "README.md").read_bytes(),
        "matrix.txt": (ROOT / "examples" / "matrix.txt").read_bytes()}
# The report of the sample for size 3, then the prompt that -1 answers.
EXPECTED = (ROOT / "tests" / "e2e" / "reports" / "example_3x3.txt").read_text(
    encoding="utf-8").encode("cp949")
RUNTIMES = {"libc6", "libstdc++6", "libgcc-s1"}

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def only(folder, pattern):
    found = sorted(pathlib.Path(folder).glob(pattern))
    check(len(found) == 1, "one %s in %s: %s" % (pattern, folder, [p.name for p in found]))
    return found[0] if found else None


def runs_on_its_sample(command, folder, expected, what):
    done = subprocess.run(command, cwd=folder, input=b"3\n-1\n", capture_output=True,
                          timeout=120, env=dict(os.environ, WINEDEBUG="-all"))
    check(done.returncode == 0 and done.stdout == expected,
          "%s writes the report of its sample (status %d, %d bytes)"
          % (what, done.returncode, len(done.stdout)))


def check_deb(deb):
    fields = {}
    for name in ("Package", "Version", "Maintainer", "Description", "Depends", "Section"):
        value = subprocess.run(["dpkg-deb", "-f", str(deb), name], capture_output=True,
                               text=True).stdout.strip()
        fields[name] = value
    check(fields["Package"] == "gauss-jordan", "deb Package: " + fields["Package"])
    check(fields["Version"] == VERSION, "deb Version: " + fields["Version"])
    check(re.fullmatch(r".+ <[^ >]+@[^ >]+>", fields["Maintainer"]) is not None,
          "deb Maintainer: " + fields["Maintainer"])
    check(fields["Description"] != "" and "\n" not in fields["Description"],
          "deb Description, one line: " + fields["Description"])
    depends = {d.strip().split(" ")[0] for d in fields["Depends"].split(",") if d.strip()}
    check("libc6" in depends and depends <= RUNTIMES,
          "deb Depends on the C and C++ runtimes only: " + fields["Depends"])
    listing = subprocess.run(["dpkg-deb", "-c", str(deb)], capture_output=True, text=True).stdout
    files = sorted(line.split()[-1] for line in listing.splitlines() if line.startswith("-"))
    check(files == ["./usr/bin/gauss-jordan", "./usr/share/doc/gauss-jordan/README.md",
                    "./usr/share/doc/gauss-jordan/matrix.txt"], "deb files: %s" % files)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["dpkg-deb", "-x", str(deb), folder], check=True)
        docs = pathlib.Path(folder, "usr/share/doc/gauss-jordan")
        for name, content in DOCS.items():
            check((docs / name).read_bytes() == content, "deb %s is the project's" % name)
        runs_on_its_sample([str(pathlib.Path(folder, "usr/bin/gauss-jordan"))], docs,
                           EXPECTED, "the program unpacked from the deb")


def check_tgz(tgz):
    top = tgz.name[:-len(".tar.gz")]
    with tarfile.open(tgz) as archive:
        members = {m.name: m for m in archive.getmembers() if m.isfile()}
        check(sorted(members) == [top + "/bin/gauss-jordan",
                                  top + "/share/doc/gauss-jordan/README.md",
                                  top + "/share/doc/gauss-jordan/matrix.txt"],
              "tar.gz files: %s" % sorted(members))
        program = members.get(top + "/bin/gauss-jordan")
        check(program is not None and program.mode & 0o111 != 0, "tar.gz program is executable")


def check_zip(archive_path):
    top = archive_path.name[:-len(".zip")]
    with zipfile.ZipFile(archive_path) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        check(names == [top + "/README.md", top + "/gauss-jordan.exe", top + "/matrix.txt"],
              "zip files side by side: %s" % names)
        for name, content in DOCS.items():
            check(archive.read(top + "/" + name) == content, "zip %s is the project's" % name)
        if shutil.which("wine") is None:
            print("skip  the program in the zip: no Wine")
            return
        with tempfile.TemporaryDirectory() as folder:
            archive.extractall(folder)
            unpacked = pathlib.Path(folder, top)
            runs_on_its_sample(["wine", str(unpacked / "gauss-jordan.exe")], unpacked,
                               EXPECTED.replace(b"\n", b"\r\n"), "the program unpacked from the zip")


def main():
    build = sys.argv[1]
    deb = only(build, "gauss-jordan_%s_*.deb" % VERSION)
    if deb:
        check_deb(deb)
    tgz = only(build, "gauss-jordan-%s-*.tar.gz" % VERSION)
    if tgz:
        check_tgz(tgz)
    if len(sys.argv) > 2:
        archive = only(sys.argv[2], "gauss-jordan-%s-*.zip" % VERSION)
        if archive:
            check_zip(archive)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
