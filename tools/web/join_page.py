#!/usr/bin/python3
"""Joins the page's script from its sections:

    join_page.py OUT PART.js...

Each part is one section of the script, in order; one blank line goes
between two parts, and the bytes of each part are copied as they are.
"""

import sys


def main():
    out, parts = sys.argv[1], sys.argv[2:]
    texts = []
    for part in parts:
        with open(part, 'rb') as f:
            text = f.read()
        if not text.endswith(b'\n') or text.endswith(b'\n\n'):
            sys.exit('join_page.py: %s must end with exactly one newline' % part)
        texts.append(text)
    with open(out, 'wb') as f:
        f.write(b'\n'.join(texts))


if __name__ == '__main__':
    main()
