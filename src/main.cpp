// main.cpp - the program's entry: the driver's session (driver.h).
#include "driver.h"

int main() { return run_program(); }
