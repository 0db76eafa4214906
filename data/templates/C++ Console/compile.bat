@g++ -std=c++17 -Wall -o main main.cpp && ./main
