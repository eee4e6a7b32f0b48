"""The program's texts as the tests expect them, from the suite's one copy of
them, tests/texts.json (kept apart from the program's own table: it is what
catches a wrong table), and the one place that encodes them: as code page
949 bytes, as a file or a pipe gets them, or as a terminal shows them.

Expected reports are UTF-8 in reports/.
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
REPORTS = HERE / "reports"
EXAMPLES = HERE.parents[1] / "examples"
TEXTS = json.loads((HERE.parent / "texts.json").read_text(encoding="utf-8"))

BANNER = "".join(TEXTS[name] for name in
                 ("caution", "banner_1", "banner_2", "banner_3", "banner_4", "banner_end_rule"))
PROMPT = TEXTS["size_prompt"]
FILE_ERROR = TEXTS["file_error"]
NOT_INTEGER = TEXTS["size_not_integer"]
BELOW_ZERO = TEXTS["size_below_zero"]
TOO_LARGE = TEXTS["size_too_large"]


def output_error(cause):
    """The message on standard error when the report cannot be written, with
    the system's words for why."""
    return "%s (%s)\n" % (TEXTS["output_error"], cause)


def report(name):
    """An expected report, as text."""
    return (REPORTS / name).read_text(encoding="utf-8")


def cp949(text, crlf=False):
    """The bytes the program writes for a text to a file or a pipe (with CR
    LF line ends where that is the platform's line end)."""
    data = text.encode("cp949")
    return data.replace(b"\n", b"\r\n") if crlf else data


def on_screen(text, encoding="utf-8"):
    """What a terminal shows of a text: in its encoding, every line end as
    CR LF (the terminal's own translation of a line feed)."""
    return text.replace("\n", "\r\n").encode(encoding)


def typed(text, answers):
    """A report as a terminal shows it while a person types: each prompt
    followed by the echo of the answer typed there."""
    parts = text.split(PROMPT)
    shown = parts[0]
    for answer, part in zip(answers, parts[1:]):
        shown += PROMPT + answer.decode().strip("\r\n") + "\n" + part
    return shown
