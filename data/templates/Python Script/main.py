def main():
    print("Hello from Python")


if __name__ == "__main__":
    main()
