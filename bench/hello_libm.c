/* The floor for kef's start-up: the C program that writes one line, linked with the C
 * library's mathematics library, which kef needs for its logarithm. It calls nothing of it,
 * as a start of kef calls nothing of it; it is linked all the same (figures.py links it so),
 * so that the loader maps and relocates that library as it does for kef. */
#include <stdio.h>

int main(void) {
    puts("hello");
    return 0;
}
