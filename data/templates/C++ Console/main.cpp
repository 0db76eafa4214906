/*
 * Console project template that prints one greeting line and exits with status 0.
 */
#include <iostream>

int main()
{
    std::cout << "Hello from C++" << std::endl;
    return 0;
}
