#include "app/run.h"

int main() { return kirvel::app::run(); }
