// scan.h - the characters that both readers share: blanks, signs, digits.
#ifndef GAUSS_JORDAN_SCAN_H
#define GAUSS_JORDAN_SCAN_H

#include "platform.h"

// Space, tab, line feed, carriage return, vertical tab and form feed.
bool is_blank(int c);
bool is_digit(int c);

// Takes the byte last peeked; returns the one after it, unread (-1 at the
// end).
int next_byte(ByteSource &in);

// Skips blanks across lines; returns the first other byte, unread.
int skip_blanks(ByteSource &in);

// Takes a plus or minus sign if c is one, leaving in c the byte after it;
// true for a minus.
bool take_sign(ByteSource &in, int &c);

#endif
