# Scene 6: the evening after the storm. The steps are swept once more, the baker's son comes up
# to thank the shrine's two keepers, and the story ends on the top step, as it began.

* evening
scene 6 Evening title_6
bg image=bg_dusk isFadeIn=true
bgpart isEnable=true image=part_clouds isDirectRight=true velo=0.2
bgm isEnable=true clip=bgm_dusk loopEn=true isFadeIn=true
se isEnable=true clip=se_wind loopEn=true
camera isEnable=false posX=0 posY=0 size=7.5 fintime=0

*
pass 2 clear
bgshade isEnable=true image=shade_dusk startAlpha=0 endAlpha=0.4 fintime=3
model name=mori pose=miko visible=true posX=-340 posY=0 scale=1 idle=idle face=smile head=nor eye=nor breath=nor ear=nor tail=nor hair=wind opaValue=1

*
text: The next evening. The storm has left the sky washed clean, and the steps buried in leaves.
model name=ruri pose=miko visible=true posX=340 posY=0 scale=1 idle=idle face=angry head=down eye=half breath=nor ear=down tail=down hair=wind opaValue=1

* l2dname=ruri l2dvoice=ruri_044
name: 琉璃 | 琉璃 | Ruri | ルリ
text: All two hundred and twelve. Every single one has leaves on it.
  | The storm did that on purpose.
model name=ruri mtn=shake mtnLoop=idle symName=ParamAnger symValue=0.5

* l2dname=mori l2dvoice=mori_046
name: 森 | 森 | Mori | モリ
text: Then we sweep them again. That is what steps are for.
model name=mori mtn=nod mtnLoop=idle eye=close

*
text: Footsteps on the stone stairs. The baker's son comes up, out of breath, a basket in his arms.
se2 isEnable=true clip=se_steps loopEn=false
model name=ruri head=nor eye=nor ear=perk face=surprise symName=ParamTear symValue=0

*
name: 渔夫 | 漁夫 | The fisherman | 漁師さん
text: The lantern last night, that was you two, wasn't it?
  | My father says these are for the fox and the cat.

* l2dname=ruri l2dvoice=ruri_045
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Sweet bean buns, still warm! Mori, he knows about us!
model name=ruri mtn=jump mtnLoop=idle face=laugh eye=wide tail=wag symName=ParamAnger symValue=0

* l2dname=mori l2dvoice=mori_047
name: 森 | 森 | Mori | モリ
text: It seems the whole town knows. ...Thank you. We are glad you came home safely.
model name=mori mtn=bow mtnLoop=idle face=blush eye=half head=down

*
text: He bows, and goes back down the steps. On the ninety-third, he trips.

* l2dname=ruri l2dvoice=ruri_046
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Everyone trips on the ninety-third!
model name=ruri face=laugh eye=close mtn=idle2 mtnLoop=idle

* l2dname=mori l2dvoice=mori_048
name: 森 | 森 | Mori | モリ
text: Everyone.
model name=mori face=laugh eye=close head=nor tail=wag

*
text: They sit on the top step, side by side, the buns between them, and watch the sea turn gold.
camera isEnable=true posX=0 posY=0.9 size=6.6 fintime=3
cg isEnable=true image=ev_3a isFadeIn=true
fgshade isEnable=true image=vignette color=1 startAlpha=0 endAlpha=0.5 fintime=2

* l2dname=ruri l2dvoice=ruri_047
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Mori. Three years ago, when I was soaked under the offering box...
  | why did you share your supper with me?

* l2dname=mori l2dvoice=mori_049
name: 森 | 森 | Mori | モリ
text: You looked hungry. And you looked as if you had nowhere else to be.

* l2dname=ruri l2dvoice=ruri_048
name: 琉璃 | 琉璃 | Ruri | ルリ
text: I still don't have anywhere else to be. Only here.

*
text: Behind them, the gate lantern flickers on by itself, as it does every evening.
cg isEnable=true image=ev_3b isFadeIn=true
se isEnable=true clip=se_chime loopEn=false

* l2dname=mori l2dvoice=mori_050
name: 森 | 森 | Mori | モリ
text: Then stay. Not as a stray. As the shrine's other keeper.

* l2dname=ruri l2dvoice=ruri_049
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Keeper of the steps? All two hundred and twelve of them?

* l2dname=mori l2dvoice=mori_051
name: 森 | 森 | Mori | モリ
text: And of the lantern, and of Ninety-Three. And of me, when it storms.

* l2dname=ruri l2dvoice=ruri_050
name: 琉璃 | 琉璃 | Ruri | ルリ
text: ...Yes. Yes! I'll keep all of it.

*
text: Far below, over the harbour, the last night of the festival ends in fireworks.
cg isEnable=true image=ev_3c isFadeIn=true
se2 isEnable=true clip=se_thunder loopEn=false

* l2dname=ruri l2dvoice=ruri_051
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Look, fireworks! Mori, look!

* l2dname=mori l2dvoice=mori_052
name: 森 | 森 | Mori | モリ
text: I am looking, Ruri.
model name=mori face=smile eye=smile head=tilt tail=wag

*
pass 2 clear
cg isEnable=false image=ev_3c isFadeIn=true
camera isEnable=true posX=0 posY=0 size=7.5 fintime=2
model name=ruri face=smile eye=close head=tilt tail=wag ear=nor

*
pass 2 clear
model name=mori visible=false
fgshade isEnable=true image=vignette color=0.2 startAlpha=0.5 endAlpha=0.8 fintime=2

*
pass 2 clear
model name=ruri visible=false
bg image=fin isFadeIn=true
bgpart isEnable=false image=part_clouds isDirectRight=true velo=0
bgshade isEnable=true image=shade_dusk startAlpha=0.4 endAlpha=0 fintime=0.5
fgshade isEnable=true image=vignette color=0.2 startAlpha=0.8 endAlpha=0 fintime=1
bgm isEnable=false clip=bgm_dusk loopEn=true isFadeIn=false
se isEnable=false clip=se_wind loopEn=false

* finale
end
se2 isEnable=false clip=se_thunder loopEn=false
