#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A reader in a real headless Chromium on a phone-sized window: searches the catalogue,
# opens a book, signs in, reserves the book and signs out.
#   browser_check.py BASE_URL READER PASSWORD SEARCH_WORD BOOK_TITLE
import os
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait


def main():
    base, reader, password, word, title = sys.argv[1:6]
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    options.add_argument("--headless=new")
    options.add_argument("--window-size=390,844")
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # The driver Debian installs; Selenium then downloads nothing.
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(30)
    try:
        def check(condition, what):
            if not condition:
                raise AssertionError(what + " at " + driver.current_url)

        def follow(action):
            # A click returns before the next page is there: wait until the old one is gone.
            old = driver.find_element(By.TAG_NAME, "html")
            action()
            WebDriverWait(driver, 15).until(expected_conditions.staleness_of(old))
            WebDriverWait(driver, 15).until(
                lambda d: d.execute_script("return document.readyState") == "complete")

        def fits():
            width = driver.execute_script("return document.documentElement.scrollWidth")
            inner = driver.execute_script("return window.innerWidth")
            check(width <= inner, "page wider than the phone (%d > %d)" % (width, inner))

        driver.get(base + "/")
        fits()
        box = driver.find_element(By.NAME, "q")
        box.send_keys(word)
        follow(box.submit)
        links = driver.find_elements(By.LINK_TEXT, title)
        check(len(links) == 1, "search result " + title)
        fits()
        follow(links[0].click)
        check(title in driver.find_element(By.TAG_NAME, "h1").text, "details of " + title)
        book_url = driver.current_url
        check(not driver.find_elements(By.ID, "reserve"), "reserve offered before sign-in")

        follow(driver.find_element(By.LINK_TEXT, "登录").click)
        driver.find_element(By.NAME, "读者编号").send_keys(reader)
        driver.find_element(By.NAME, "密码").send_keys(password)
        follow(driver.find_element(By.ID, "login").click)
        check(driver.find_element(By.TAG_NAME, "h1").text == "我的借阅", "我的借阅 after sign-in")
        check(reader in driver.page_source, "reader number on 我的借阅")
        fits()

        driver.get(book_url)
        follow(driver.find_element(By.ID, "reserve").click)
        messages = [e.text for e in driver.find_elements(By.CLASS_NAME, "message")]
        check("预定成功." in messages, "reservation made (%s)" % messages)
        check(len(driver.find_elements(By.LINK_TEXT, title)) == 1, "reservation listed")

        follow(driver.find_element(By.ID, "logout").click)
        check(driver.find_element(By.TAG_NAME, "h1").text == "首页", "front page after sign-out")
        check(driver.find_elements(By.LINK_TEXT, "登录"), "signed out")
        driver.get(base + "/me")
        check("请先登录." in driver.page_source, "session ended")

        # Nothing the page needs was refused by its own security policy.
        errors = [e["message"] for e in driver.get_log("browser") if e.get("level") == "SEVERE"
                  and "/me" not in e["message"]]
        check(not errors, "browser errors: %s" % errors)
    finally:
        driver.quit()
    print("ok")


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # the test prints what failed
        print("FAILED: %s" % e, file=sys.stderr)
        sys.exit(1)
