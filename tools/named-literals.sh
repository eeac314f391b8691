#!/usr/bin/env bash
# Prints each number of game/Source/ and engine/Source/ that is written as a
# literal where it has a name, by file and line, and fails when there is one
# (tools/lint.sh runs it):
# - a plain colour: a six-digit hex word (either case, any integer suffix,
#   digit separators or none) whose value a name of Screen/KeColours.h holds,
#   anywhere but in that header. The eight-digit words (masks, colours with
#   alpha) are no plain colours;
# - a block size, in game/Source/ only: 16, 32 or 64 (an integer, or a
#   floating literal of that value) where the code speaks of a block size,
#   anywhere but in Environment/CoreEnvironmentManager/BvBlockSize.h, which
#   names them. A number speaks of one when its bracket on its line (or the
#   line, outside any) holds the word size, a name ending in Size or holding
#   Block (blockTop, m_blockTop), or is the bracket of a call of such a name or of a function that
#   takes a block size (kBlockSizeCalls below); a bracket opened by no name
#   or by a keyword only groups, and the bracket around it counts. A case
#   label speaks of one when its switch's condition does. A shift's count
#   (<< 16) is no size, and a constant's definition (kButtonSize = 32) is the
#   file's name for its number unless the name holds Block.
# Comments, string and character literals are left out.
# Usage: tools/named-literals.sh [--root DIR]
#   --root  checks DIR/game/Source and DIR/engine/Source instead of the
#           repository's (the names always come from the repository's headers)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=$root
case "${1:-}" in
  "") ;;
  --root) tree=${2:?"Usage: tools/named-literals.sh [--root DIR]"} ;;
  *) echo "Usage: tools/named-literals.sh [--root DIR]" >&2; exit 2 ;;
esac

exec python3 - "$root" "$tree" <<'EOF'
import os, re, sys

root, tree = sys.argv[1:3]
colours_header = "engine/Source/Screen/KeColours.h"
blocks_header = "game/Source/Environment/CoreEnvironmentManager/BvBlockSize.h"

# The functions whose argument is a block size, beside the names that say so.
kBlockSizeCalls = {"Background", "BackgroundSurface", "LoadSkin", "SkinEntry", "TableLength", "AnimateFire",
                   "BvSpriteSheet", "LoadCowSheet", "EntryPicture"}

def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()

colours = {int(value, 16): name for name, value in
           re.findall(r"constexpr\s+uint32_t\s+(k\w+)\s*=\s*0[xX]([0-9A-Fa-f]{6})\s*;", read(f"{root}/{colours_header}"))}
blocks = {int(value): name for name, value in
          re.findall(r"constexpr\s+int32_t\s+(k\w+BlockSize)\s*=\s*(\d+)\s*;", read(f"{root}/{blocks_header}"))}
if not colours or not blocks:
    sys.exit(f"named-literals: no names read from {colours_header} or {blocks_header}")

token_re = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|[uUL])?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])*')
  | (?P<number>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z]|[0-9A-Za-z_.])*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<punct><<=?|>>=?|->|::|.)
""", re.VERBOSE | re.DOTALL)

def tokens(text):
    """(line, kind, text) for every token but spaces and comments."""
    line = 1
    for m in token_re.finditer(text):
        if m.lastgroup not in ("space", "comment"):
            yield line, m.lastgroup, m.group()
        line += m.group().count("\n")

def colour_value(number):
    m = re.fullmatch(r"0[xX]([0-9A-Fa-f']+)[uUlL]*", number)
    digits = m.group(1).replace("'", "") if m else ""
    return int(digits, 16) if len(digits) == 6 else None

def block_value(number):
    m = re.fullmatch(r"([0-9']+)(?:[uUlL]*|\.0*(?:[eE][+-]?0+)?[fFlL]?)", number)
    return int(m.group(1).replace("'", "")) if m else None

def holds_block(word):
    return re.search(r"Block|(^|_)block", word) is not None

def sizes_word(previous, word):
    if word == "size":
        return previous not in (".", "->")  # a container's size() or a designator .size
    return word.endswith("Size") or holds_block(word) or word in kBlockSizeCalls

kKeywords = {"return", "if", "while", "for", "switch", "case", "else", "do"}

class Frame:
    """What a bracket of one line holds: whether it names a size, whose it is."""
    def __init__(self, parent, openers):
        self.parent, self.openers, self.sizes = parent, openers, False

    def speaks(self):
        """A size named in this bracket, by its opener, or by one it only groups in."""
        frame = self
        while frame is not None:
            if frame.sizes or any(sizes_word("", opener) for opener in frame.openers):
                return True
            if any(opener not in kKeywords for opener in frame.openers):
                return False
            frame = frame.parent
        return False

def frames(row):
    """The innermost bracket of every token of a line."""
    stack, inside = [Frame(None, [])], []
    words, previous, previous_kind = [], "", ""  # words: the last run of names, as in "KeText label"
    for kind, text in row:
        if text in (")", "}", "]") and len(stack) > 1:
            stack.pop()
        inside.append(stack[-1])
        if text in ("(", "{", "["):
            # A bracket after a name (a call; a variable, with its type before
            # it; a template's closing >) is that name's.
            openers = words[-2:] if previous_kind == "word" else words[-1:] if previous == ">" else []
            stack.append(Frame(stack[-1], openers))
        if kind == "word":
            stack[-1].sizes |= sizes_word(previous, text)
            words = words + [text] if previous_kind == "word" else [text]
        previous, previous_kind = text, kind
    return inside

def check(relative, findings):
    game = relative.startswith("game/")
    lines = {}
    for line, kind, text in tokens(read(os.path.join(tree, relative))):
        lines.setdefault(line, []).append((kind, text))
    switch_sizes = False
    for line in sorted(lines):
        row = lines[line]
        inside = frames(row)
        if any(t == "switch" for _, t in row):
            switch_sizes = any(f.sizes for f in inside)
        case = row[0][1] == "case"
        for i, (kind, text) in enumerate(row):
            if kind != "number":
                continue
            value = colour_value(text)
            if value in colours and relative != colours_header:
                findings.append(f"{relative}:{line}: {text} is the plain colour {colours[value]} (Screen/KeColours.h)")
                continue
            value = block_value(text)
            if not game or value not in blocks or relative == blocks_header:
                continue
            if not (inside[i].speaks() or (case and switch_sizes)):
                continue
            before = [t for _, t in row[max(0, i - 3):i]]
            if before[-1:] in (["<<"], [">>"], ["<<="], [">>="]):
                continue
            # A constant is never assigned: kName = 32 defines it.
            named = len(before) >= 2 and before[-1] in ("=", "{") and re.fullmatch(r"k[A-Z]\w*", before[-2])
            if named and not holds_block(before[-2]):
                continue
            findings.append(f"{relative}:{line}: {text} is the block size {blocks[value]} "
                            "(Environment/CoreEnvironmentManager/BvBlockSize.h)")

findings = []
for folder in ("game/Source", "engine/Source"):
    for base, _, names in sorted(os.walk(os.path.join(tree, folder))):
        for name in sorted(names):
            if name.endswith((".h", ".cpp", ".inc")):
                check(os.path.relpath(os.path.join(base, name), tree), findings)
for finding in findings:
    print(finding)
sys.exit(1 if findings else 0)
EOF
