/* Starts a program N times one after the other, its output and error stream to /dev/null or,
 * with -o FILE, into the regular file FILE (emptied at each start, as `program > FILE 2>&1`),
 * and prints the mean wall time of one run in microseconds and the highest peak resident size
 * of a run in kB.
 * Used by figures.py: the children are started without a copy of the caller's memory, so the
 * peak is the program's own. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: spawn_loop N [-o FILE] program [argument]...\n");
        return 2;
    }
    const long runs = strtol(argv[1], NULL, 10);
    const char* output = "/dev/null";
    if (strcmp(argv[2], "-o") == 0 && argc > 4) {
        output = argv[3];
        argv += 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    long peak = 0;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (long i = 0; i < runs; ++i) {
        pid_t child;
        if (posix_spawn(&child, argv[2], &actions, NULL, argv + 2, environ) != 0) {
            perror(argv[2]);
            return 1;
        }
        int status;
        struct rusage usage;
        if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status)) {
            fprintf(stderr, "%s did not end normally\n", argv[2]);
            return 1;
        }
        if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double micros = (end.tv_sec - start.tv_sec) * 1e6 + (end.tv_nsec - start.tv_nsec) / 1e3;
    printf("%.1f %ld\n", micros / runs, peak);
    return 0;
}
