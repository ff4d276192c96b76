#include "host/AppHost.h"

int main(int argc, char** argv) {
    return rz::runHost(argc, argv);
}
