/*
 * Passes the arguments to runRororoz and exits with its result.
 */
#include "app/RororozApp.h"

int main(int argc, char** argv) {
    return rz::runRororoz(argc, argv);
}
