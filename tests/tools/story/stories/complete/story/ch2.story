# Chapter 2: a CG, movies, a jump, an explicit text number and the end.

* gallery
scene 2 Night bg_night
bg image=b
cg isEnable=true image=ev_0a isFadeIn=true

*
name: 森 | 森 | Mori | 森
zhs: 看这个。
zht: 看這個。
jp: これを見て。
cg isEnable=true image=ev_0b isFadeIn=false
mov isEnable=false mov=none loopEn=false audioEn=false

* textNo=-1
# A line outside the backlog: stated with textNo=-1.
all: (a line the backlog leaves out)
cg isEnable=false image=ev_0b
bg image=w

*
fullmov isEnable=true mov=ending loopEn=false audioEn=true
all: ""

*
name: 琉璃 | 琉璃 | Ruri | 瑠璃
zhs: 再来一次？
zht: 再來一次？
jp: もう一度？
goto: finale
cg isEnable=true image=ev_1a

* finale
end
bgm isEnable=false clip=theme
se isEnable=false
se2 isEnable=false
particle isEnable=false
model name=mori visible=false fintime=0.5
