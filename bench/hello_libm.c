/* The floor for kef's start-up: the C program that writes one line, linked with the C
 * library's mathematics library, which kef needs for its logarithm, and calling log once, so
 * that the loader maps and relocates that library as it does for kef. */
#include <math.h>
#include <stdio.h>

int main(int argc, char** argv) {
    (void)argv;
    /* Of the argument count, so that the call is not made at build time. */
    if (log((double)argc) > 100.0) return 1;
    puts("hello");
    return 0;
}
