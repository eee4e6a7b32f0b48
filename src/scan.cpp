// scan.cpp - the characters that both readers share.
#include "scan.h"

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
           c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int next_byte(ByteSource &in)
{
    skip_byte(in);
    return peek_byte(in);
}

int skip_blanks(ByteSource &in)
{
    int c = peek_byte(in);
    while (is_blank(c))
        c = next_byte(in);
    return c;
}

bool take_sign(ByteSource &in, int &c)
{
    if (c != '+' && c != '-')
        return false;
    bool negative = c == '-';
    c = next_byte(in);
    return negative;
}
