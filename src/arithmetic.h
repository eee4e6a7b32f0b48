// arithmetic.h - the arithmetic of the elimination's entries: IEEE double,
// or k-digit decimal as a textbook's exercises take it.
//
// In k-digit arithmetic every result of +, -, x and / is its exact value
// rounded to k significant digits, half away from zero or chopped toward
// zero; a - m*b is rounded twice, the product and then the difference. A
// k-digit number is carried as the double nearest to it, which tells it
// apart from every other k-digit number: each operation takes its operands'
// decimals back from their doubles exactly, computes exactly, rounds, and
// gives the double nearest to the result. An infinite or NaN operand, or a
// division by 0, gives what IEEE double gives.
#ifndef GAUSS_JORDAN_ARITHMETIC_H
#define GAUSS_JORDAN_ARITHMETIC_H

struct Arithmetic {
    int digits;       // 0: IEEE double; 2 to 8: k-digit decimal
    bool chopping;    // k-digit: chopped toward zero, else rounded half away from zero
};

constexpr Arithmetic ieee_double{0, false};
constexpr int fewest_digits = 2;
constexpr int most_digits = 8;

double sum(Arithmetic arithmetic, double a, double b);
double difference(Arithmetic arithmetic, double a, double b);
double product(Arithmetic arithmetic, double a, double b);
double quotient(Arithmetic arithmetic, double a, double b);

#endif
