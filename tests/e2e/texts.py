"""The program's texts as the tests expect them, written here on their own
(they are what catches a wrong table in the program), and the one place
that encodes them: as code page 949 bytes, as a file or a pipe gets them,
or as a terminal shows them.

Expected reports are UTF-8 in reports/.
"""
import pathlib

REPORTS = pathlib.Path(__file__).resolve().parent / "reports"
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"

RULE = "-" * 71
BANNER = ("----주의!!" + "-" * 61 + "\n\n"
          "1. 이 프로그램을 구동하려면 matrix.txt라는 데이터파일이 필요합니다.\n\n"
          "2. 데이터파일과 실행파일은 동일한 경로에 존재해야 합니다.\n\n"
          "3. 데이터파일내의 열과 열은 스페이스바, 행과 행은 엔터로 구분합니다.\n\n"
          "4. 프로그램 종료를 원할 경우, 행렬크기에 -1을 입력합니다.\n"
          "\n" + RULE + "\n\n")
PROMPT = "행렬의 크기(n*n)를 입력해주세요: "
FILE_ERROR = "파일을 열 수 없어서 프로그램을 종료합니다.\n"
NOT_INTEGER = "행렬의 크기는 정수로 입력해주세요.\n"
BELOW_ZERO = "행렬의 크기는 0 이상이어야 합니다.\n"
TOO_LARGE = "행렬이 너무 커서 메모리를 할당할 수 없습니다.\n"
OUTPUT_ERROR = "출력을 쓸 수 없어서 프로그램을 종료합니다.\n"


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
