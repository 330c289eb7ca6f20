/*
 * Hands the process arguments to app_main and returns its result as the exit code.
 */
#include "shell/app_main.hpp"

int main(int argc, char** argv) { return zuna::desktop::app_main(argc, argv); }
